/*
 * Checks IsRunningInstanceWindow against a table of window classes and titles: the class must
 * agree in letter case too, while the title need only begin with the given text, in whatever case.
 */
#include <gtest/gtest.h>

#include "util/InstanceWindow.h"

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
  // An empty prefix begins every title, so the class alone decides.
  EXPECT_TRUE(IsRunningInstanceWindow("TMain", "anything", "TMain", ""));
}
