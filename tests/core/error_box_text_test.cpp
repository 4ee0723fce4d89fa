/*
 * Checks that a full stop is added only when the last character sorts after '.' (0x2E): '0' (0x30)
 * gets one, ')' (0x29) does not, and empty text stays empty.
 */
#include <gtest/gtest.h>

#include "base/ErrorBoxText.h"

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
