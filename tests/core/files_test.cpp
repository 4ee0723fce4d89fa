#include "util/Files.h"

#include <gtest/gtest.h>

#include <cstdint>

using namespace file_attributes;

TEST(WithTrailingBackslash, AppendsExactlyTheBackslashThePathNeeds) {
  struct Case {
    const char* path;
    const char* expected;
  } cases[] = {
      {"", "\\"},
      {"C:\\Snaps", "C:\\Snaps\\"},
      {"C:\\Snaps\\", "C:\\Snaps\\"},
      {"C:\\", "C:\\"},
      {"C:", "C:\\"},
      {"Snaps/", "Snaps/\\"},  // only a backslash counts
      {" C:\\Snaps ", " C:\\Snaps \\"},
      // The folder name ends in a character whose double-byte form in Shift-JIS ends with the
      // byte of a backslash; in UTF-8 none of its bytes can be taken for one.
      {"C:\\\xE8\xA1\xA8", "C:\\\xE8\xA1\xA8\\"},
      {"C:\\\xE8\xA1\xA8\\", "C:\\\xE8\xA1\xA8\\"},
      {"C:\\\xE8\\", "C:\\\xE8\\"},  // a broken sequence before it: the backslash is still whole
  };
  for (const Case& c : cases) EXPECT_EQ(WithTrailingBackslash(c.path), c.expected) << c.path;
}

TEST(FileSearchRules, ListsEveryFileButNoFolderOrVolumeLabel) {
  struct Case {
    std::uint32_t attributes;
    bool listed;
  } cases[] = {
      {0x80, true},  // normal
      {0x20, true},  // archive
      {0x01, true},  // read-only
      {kHidden, true},
      {kSystem, true},
      {kHidden | kSystem | 0x20, true},
      {kDirectory, false},
      {kDirectory | kHidden, false},
      {kVolumeLabel, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsListedFile(c.attributes), c.listed) << std::hex << c.attributes;
}

// What OneDrive and its kind leave on a volume: a placeholder is read only by downloading it.
TEST(FileSearchRules, TellsAFileWhoseDataIsOnlyInTheCloud) {
  struct Case {
    std::uint32_t attributes;
    bool cloudOnly;
  } cases[] = {
      {0x20, false},                  // an ordinary file
      {0x20 | 0x400 | 0x200, false},  // a reparse point and sparse, but kept on this computer
      {0x80000 | 0x20, false},        // pinned: "Always keep on this device"
      {0x00100000 | 0x20, false},     // unpinned, yet still here
      {kRecallOnDataAccess | 0x400 | 0x200 | 0x20, true},  // "available when online"
      {kRecallOnOpen, true},
      {kOffline | 0x20, true},  // an archive's stub
  };
  for (const Case& c : cases) EXPECT_EQ(IsCloudOnly(c.attributes), c.cloudOnly) << std::hex << c.attributes;
}

TEST(FileSearchRules, EntersVisibleFoldersOnly) {
  struct Case {
    const char* name;
    std::uint32_t attributes;
    bool entered;
  } cases[] = {
      {"2024", kDirectory, true},
      {"2024", kDirectory | 0x01 | 0x20, true},  // read-only and archive do not matter
      {".", kDirectory, false},
      {"..", kDirectory, false},
      {"...", kDirectory, true},
      {".git", kDirectory, true},  // a leading dot hides nothing on Windows
      {"Cache", kDirectory | kHidden, false},
      {"System Volume Information", kDirectory | kHidden | kSystem, false},
      {"Boot", kDirectory | kSystem, false},
      {"notes.txt", 0x20, false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsEnteredFolder(c.name, c.attributes), c.entered) << c.name;
}
