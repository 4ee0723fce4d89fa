#include "base/MiddleEllipsis.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One unit per character (UTF-8 lead bytes and ASCII), so that widths read as lengths.
int Characters(std::string_view text) {
  int count = 0;
  for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

TEST(MiddleEllipsis, ShortensAPathBeforeItsNameAndOtherTextInItsMiddle) {
  const std::string copied = R"(Copied: "C:\users\pat\Pictures\Glimpso\Demo-001.jpg", at N52)";
  struct Case {
    std::string text;
    int width;
    std::string shown;
  } cases[] = {
      {copied, 200, copied},                                                  // fits: as it is
      {copied, Characters(copied), copied},                                   // just fits
      {copied, 50, R"(Copied: "C:\users\pat\Pic...\Demo-001.jpg", at N52)"},  // folders go
      {copied, 30, R"(Copie...\Demo-001.jpg", at N52)"},
      {copied, 26, R"(C...\Demo-001.jpg", at N52)"},
      {copied, 25, R"(...\Demo-001.jpg", at N52)"},
      {copied, 20, R"(...-001.jpg", at N52)"},  // then the name's start
      {"Screenshot not saved: the folder is full", 21, "Screensho...r is full"},
      {"abcdef", 5, "a...f"},
      {"abcdef", 2, "..."},  // nothing fits: the ellipsis alone
      {"", 0, ""},
  };
  for (const Case& c : cases) {
    const std::string shown = vcl::MiddleEllipsis(c.text, c.width, Characters);
    EXPECT_EQ(shown, c.shown) << c.text << " in " << c.width;
    if (c.width >= 3) {
      EXPECT_LE(Characters(shown), c.width) << c.text << " in " << c.width;
    }
  }
}

TEST(MiddleEllipsis, CutsOnlyBetweenWholeCharacters) {
  // Two-, three- and four-byte characters on both sides of every cut.
  const std::string text = "Ä\u00e9\u20ac\U0001F600Ö\\\u00fc\u20ac\U0001F600Ü.jpg";
  for (int width = 3; width <= Characters(text); ++width) {
    const std::string shown = vcl::MiddleEllipsis(text, width, Characters);
    EXPECT_LE(Characters(shown), width);
    // Every byte of the result belongs to a whole character of the text or to the ellipsis.
    const std::size_t dots = shown.find("...");
    if (dots == std::string::npos) {
      EXPECT_EQ(shown, text);
      continue;
    }
    const std::string head = shown.substr(0, dots), tail = shown.substr(dots + 3);
    EXPECT_EQ(text.compare(0, head.size(), head), 0) << width;
    EXPECT_EQ(text.compare(text.size() - tail.size(), tail.size(), tail), 0) << width;
    EXPECT_EQ(Characters(head) + Characters(tail) + 3, Characters(shown)) << width;
    // The cut starts and ends at the start of a character.
    EXPECT_TRUE(head.size() == text.size() || (static_cast<unsigned char>(text[head.size()]) & 0xC0) != 0x80);
    EXPECT_TRUE(tail.empty() || (static_cast<unsigned char>(tail[0]) & 0xC0) != 0x80) << width;
  }
}

}  // namespace
