#include "util/Text.h"

#include <gtest/gtest.h>

TEST(Text, TrimBlanksRemovesSpacesAndControlCharacters) {
  EXPECT_EQ(TrimBlanks("  Flight 12 \t\r\n"), "Flight 12");
  EXPECT_EQ(TrimBlanks(" \t \x7f"), "");
  EXPECT_EQ(TrimBlanks("a  b"), "a  b");
  EXPECT_EQ(TrimBlanks("\xE9t\xE9"), "\xE9t\xE9");  // Latin-1 letters are not blanks
}

TEST(Text, AsciiCaseIsIgnoredOtherBytesAreNot) {
  EXPECT_TRUE(EqualsIgnoringAsciiCase("TRUE", "true"));
  EXPECT_FALSE(EqualsIgnoringAsciiCase("true ", "true"));
  EXPECT_FALSE(EqualsIgnoringAsciiCase("\xC9", "\xE9"));  // Latin-1 E acute: not an ASCII letter
  EXPECT_TRUE(StartsWithIgnoringAsciiCase("GLIMPSO Flight", "Glimpso"));
  EXPECT_FALSE(StartsWithIgnoringAsciiCase("Glimps", "Glimpso"));
  EXPECT_TRUE(StartsWithIgnoringAsciiCase("anything", ""));
}
