#include "forms/SnapFileName.h"

#include <gtest/gtest.h>

TEST(SnapFileName, DateTextHasNoLeadingZeros) {
  EXPECT_EQ(DateText(2007, 6, 18), "2007-jun-18");
  EXPECT_EQ(DateText(2007, 6, 8), "2007-jun-8");
  EXPECT_EQ(DateText(2026, 1, 1), "2026-jan-1");
  EXPECT_EQ(DateText(2026, 12, 31), "2026-dec-31");
}

TEST(SnapFileName, NamesFromFolderPrefixDateAndNumber) {
  struct Case {
    const char* folder;
    const char* prefix;
    int number;
    const char* expected;
  } cases[] = {
      {"C:\\Shots", "Desk", 7, "C:\\Shots\\Desk-2007-jun-18-007.jpg"},
      {"C:\\Shots\\", "Desk", 7, "C:\\Shots\\Desk-2007-jun-18-007.jpg"},
      {"C:\\Shots", "Desk", 999, "C:\\Shots\\Desk-2007-jun-18-999.jpg"},
      {"C:\\Shots", "Desk", 1000, "C:\\Shots\\Desk-2007-jun-18-1000.jpg"},
      {"C:\\Shots", "%d %s", 1, "C:\\Shots\\%d %s-2007-jun-18-001.jpg"},  // literal text, never a format
      {"", "Snap", 12, "\\Snap-2007-jun-18-012.jpg"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SnapFileName(c.folder, c.prefix, "2007-jun-18", c.number), c.expected);
}
