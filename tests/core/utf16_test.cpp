#include "base/Utf16.h"

#include <gtest/gtest.h>

#include <string>

TEST(Utf16, WellFormedTextTravelsBothWays) {
  struct Case {
    const char* utf8;
    std::u16string utf16;
  } cases[] = {
      {"", u""},
      {"C:\\Snaps", u"C:\\Snaps"},
      {"Z\xC3\xBCrich", u"Z\u00FCrich"},    // two bytes
      {"\xE2\x82\xAC 5", u"\u20AC 5"},      // three bytes
      {"\xF0\x9F\x93\xB7", u"\U0001F4F7"},  // four bytes: a surrogate pair
      {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},  // the last code point
      {"\xEF\xBF\xBD", u"\uFFFD"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
    EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8) << c.utf8;
  }
}

TEST(Utf16, EveryMalformedByteBecomesOneReplacementCharacter) {
  struct Case {
    std::string utf8;
    std::u16string utf16;
  } cases[] = {
      {"a\x80z", u"a\uFFFDz"},                            // stray continuation byte
      {"\xC3", u"\uFFFD"},                                // cut short at the end
      {"\xE2\x82z", u"\uFFFD\uFFFDz"},                    // cut short before a plain character
      {"\xC0\xAF", u"\uFFFD\uFFFD"},                      // overlong '/'
      {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},            // overlong '/' in three bytes
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // an encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
      {"\xFF", u"\uFFFD"},
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},  // NUL is a character like any other
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16);
}

TEST(Utf16, UnpairedSurrogatesBecomeReplacementCharacters) {
  EXPECT_EQ(Utf16ToUtf8(u"a\xD83D"), "a\xEF\xBF\xBD");  // high at the end
  EXPECT_EQ(Utf16ToUtf8(u"\xDCB7z"), "\xEF\xBF\xBDz");  // low without high
  EXPECT_EQ(Utf16ToUtf8(u"\xD83D\xD83D\xDCF7"), "\xEF\xBF\xBD\xF0\x9F\x93\xB7");
}
