#include "util/SnapFolder.h"

#include <gtest/gtest.h>

// Windows starts a program at log-on with System32 as its current folder: a relative folder
// text must never depend on that.
TEST(AbsoluteFolder, RelativeTextsAreTakenAgainstTheProgramsFolder) {
  const std::string program = "C:\\Apps\\Glimpso\\";
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"shots", "C:\\Apps\\Glimpso\\shots"},
      {".\\shots", "C:\\Apps\\Glimpso\\shots"},
      {"..\\shots", "C:\\Apps\\shots"},
      {"shots\\", "C:\\Apps\\Glimpso\\shots\\"},  // a trailing backslash stays as typed
      {"shots/2026/./x", "C:\\Apps\\Glimpso\\shots\\2026\\x"},
      {"..\\..\\..\\..\\shots", "C:\\shots"},  // never above the root
      {"", "C:\\Apps\\Glimpso"},
      {".", "C:\\Apps\\Glimpso"},
      {"\\shots", "C:\\shots"},                 // the root of the program's drive
      {"C:shots", "C:\\Apps\\Glimpso\\shots"},  // the program's drive: its folder
      {"d:shots", "d:\\shots"},                 // another drive: its root
      // Full paths as they are.
      {"D:\\Shots", "D:\\Shots"},
      {"D:/Shots/", "D:/Shots/"},
      {"D:\\Shots\\..\\x", "D:\\Shots\\..\\x"},
      {"\\\\server\\share\\shots", "\\\\server\\share\\shots"},
      {"C:\\\xD0\xA1\xD0\xBD\xD0\xB8\xD0\xBC\xD0\xBA\xD0\xB8",
       "C:\\\xD0\xA1\xD0\xBD\xD0\xB8\xD0\xBC\xD0\xBA\xD0\xB8"},
  };
  for (const Case& c : cases) EXPECT_EQ(AbsoluteFolder(c.text, program), c.expected) << c.text;

  // A program on a network share.
  EXPECT_EQ(AbsoluteFolder("shots", "\\\\server\\tools\\Glimpso\\"), "\\\\server\\tools\\Glimpso\\shots");
  EXPECT_EQ(AbsoluteFolder("..\\..\\..\\shots", "\\\\server\\tools\\Glimpso\\"), "\\\\server\\tools\\shots");
  EXPECT_EQ(AbsoluteFolder("\\shots", "\\\\server\\tools\\Glimpso\\"), "\\\\server\\tools\\shots");
}

TEST(FolderPathsTooLong, OnlyPastWhatWindowsTakesWithoutLongPaths) {
  struct Case {
    std::size_t folder, name;
    bool enabled, expected;
  } cases[] = {
      {200, 40, false, false}, {218, 40, false, false},  // 218 + 1 + 40 = 259: the longest path taken
      {219, 40, false, true},  {247, 11, false, false},  // the longest folder CreateDirectory makes
      {248, 1, false, true},   {219, 40, true, false},   // long paths enabled
      {5000, 40, true, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FolderPathsTooLong(c.folder, c.name, c.enabled), c.expected) << c.folder << " + " << c.name;
  EXPECT_EQ(
      FolderPathsTooLongText("C:\\x").rfind("Screenshot folder: The paths in this folder are too long", 0),
      0u);
}
