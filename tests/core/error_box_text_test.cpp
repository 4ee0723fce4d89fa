#include <gtest/gtest.h>

#include "base/ErrorBoxText.h"
#include "util/InstanceWindow.h"

TEST(ErrorBox, FullStopOnlyAfterCharactersThatSortAfterIt) {
  struct Case {
    const char* message;
    const char* shown;
  } cases[] = {
      {"SaveToJpgFile: Error: Not a JPEG file", "SaveToJpgFile: Error: Not a JPEG file."},
      {"Done.", "Done."},
      {"Really!", "Really!"},          // '!' sorts before '.'
      {"(see above)", "(see above)"},  // so does ')'
      {"Quality 100", "Quality 100."},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(vcl::ErrorBoxText(c.message), c.shown) << c.message;
}

TEST(SingleInstanceGuard, MatchesClassExactlyAndTitlePrefixWithoutCase) {
  struct Case {
    const char* windowClass;
    const char* title;
    bool matches;
  } cases[] = {
      {"TMain", "Glimpso ", true},
      {"TMain", "Glimpso Flight 12", true},
      {"TMain", "GLIMPSO", true},
      {"TMain", "glimpso", true},
      {"TMain", "ScreenGlimpso", false},  // a new instance's own design
                                          // caption
      {"TMain", "Glimps", false},
      {"tmain", "Glimpso", false},
      {"TMainX", "Glimpso", false},
      {"Notepad", "Glimpso", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsRunningInstanceWindow(c.windowClass, c.title, "TMain", "Glimpso"), c.matches)
        << c.windowClass << " / " << c.title;
  EXPECT_TRUE(IsRunningInstanceWindow("TMain", "anything", "TMain", ""));
}
