#include "capture/SnapFileName.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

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

TEST(SnapNumbering, SkipsTakenNamesAndNeverCountsBack) {
  std::set<std::string> existing = {"C:\\S\\P-2007-jun-18-001.jpg", "C:\\S\\P-2007-jun-18-002.jpg",
                                    "C:\\S\\P-2007-jun-18-003.jpg"};
  std::string date = "2007-jun-18";
  const auto exists = [&](const std::string& name) { return existing.count(name) > 0; };
  const auto today = [&] { return date; };
  SnapNumbering numbering;
  EXPECT_EQ(numbering.NextFreeName("C:\\S", "P", today, exists), "C:\\S\\P-2007-jun-18-004.jpg");
  existing.clear();  // the folder emptied: the count goes on all the same
  EXPECT_EQ(numbering.NextFreeName("C:\\S", "P", today, exists), "C:\\S\\P-2007-jun-18-005.jpg");
  date = "2007-jun-19";  // past midnight: no restart at 001
  EXPECT_EQ(numbering.NextFreeName("D:\\", "Q", today, exists), "D:\\Q-2007-jun-19-006.jpg");
  EXPECT_EQ(numbering.NextNumber(), 7);
}
