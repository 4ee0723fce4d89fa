#include "components/FolderPreset.h"

#include <gtest/gtest.h>

#include <string>

TEST(FolderPreset, DropsOneTrailingBackslashAndRefusesWhatDoesNotFit) {
  const std::string longest(259, 'a');  // with the terminator, the whole path buffer
  struct Case {
    std::string folder;
    std::optional<std::u16string> preset;
  } cases[] = {
      {"", u""},
      {"C:\\Snaps", u"C:\\Snaps"},
      {"C:\\Snaps\\", u"C:\\Snaps"},
      {"C:\\Snaps\\\\", u"C:\\Snaps\\"},  // only one goes
      {"\\", u""},
      {"D:\\Fl\xC3\xBCge\\", u"D:\\Fl\u00FCge"},
      {longest, std::u16string(259, u'a')},
      {longest + "\\", std::u16string(259, u'a')},  // fits once the backslash is gone
      {longest + "a", std::nullopt},
      {std::string(258, 'a') + "\xF0\x9F\x93\xB7", std::nullopt},  // 258 characters, but 260 units
  };
  for (const Case& c : cases) EXPECT_EQ(FolderPresetPath(c.folder), c.preset) << c.folder;
}
