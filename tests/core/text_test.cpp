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

TEST(Text, Windows1252BecomesUtf8) {
  struct Case {
    const char* cp1252;
    const char* utf8;
  } cases[] = {
      {"Schiphol", "Schiphol"},
      {"Z\xfcrich", "Z\xc3\xbcrich"},  // Latin-1 range
      {"S\xe3o Paulo", "S\xc3\xa3o Paulo"},
      {"\x80 \x9f", "\xe2\x82\xac \xc5\xb8"},  // euro sign, Y diaeresis
      {"\x81", "\xef\xbf\xbd"},                // undefined in the code page
  };
  for (const Case& c : cases) EXPECT_EQ(Windows1252ToUtf8(c.cp1252), c.utf8) << c.cp1252;
}
