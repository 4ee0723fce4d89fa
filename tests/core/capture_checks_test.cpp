#include "capture/CaptureChecks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(PrefixFault, RefusesWhatWouldLeaveTheFolderOrNameAStream) {
  for (const std::string& prefix :
       std::vector<std::string>{"a:b", "..\\x", "../x", "a*", "a?", "\"q\"", "<a>", "a|b",
                                std::string("a\tb"), std::string("a\nb"), std::string(201, 'x')})
    EXPECT_NE(PrefixFault(prefix), "") << prefix;
  EXPECT_EQ(PrefixFault("a:b"), "The prefix \"a:b\" contains ':', which a file name cannot hold");
}

// The length a file name has on Windows: 101 emoji are 202 UTF-16 units, and bytes that are no
// UTF-8 each become one U+FFFD, however few characters a count of lead bytes would see in them.
TEST(PrefixFault, MeasuresTheLengthAsAFileNameDoes) {
  std::string emoji;
  for (int i = 0; i < 101; ++i) emoji += "\xF0\x9F\x93\xB7";
  EXPECT_EQ(PrefixFault(emoji), "The prefix is 202 characters long; a file name leaves room for 200");
  EXPECT_EQ(PrefixFault(std::string(201, '\x80')),
            "The prefix is 201 characters long; a file name leaves room for 200");
  EXPECT_EQ(PrefixFault(emoji.substr(0, 100 * 4)), "");
}

TEST(PrefixFault, AcceptsOrdinaryAndNonAsciiPrefixes) {
  // 200 Cyrillic letters are 400 bytes but 200 characters.
  std::string cyrillic;
  for (int i = 0; i < 200; ++i) cyrillic += "ж";
  for (const std::string& prefix : std::vector<std::string>{"", "Snap", "my shot.v2", "..", "Снимок", "截图",
                                                            std::string(200, 'x'), cyrillic})
    EXPECT_EQ(PrefixFault(prefix), "") << prefix;
}

TEST(PictureSizeFault, OnlySizesLibjpegCanHold) {
  struct Case {
    int width, height;
    bool fine;
  } cases[] = {
      {1, 1, true},      {65500, 8, true}, {8, 65500, true}, {65501, 8, false},
      {8, 65501, false}, {0, 5, false},    {5, 0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PictureSizeFault(c.width, c.height).empty(), c.fine) << c.width << "x" << c.height;
  EXPECT_EQ(PictureSizeFault(65501, 8),
            "A picture of 65501 x 8 pixels is larger than a JPEG file can hold (65500 pixels each way)");
}

// Judged from the clipboard bitmap's header before its pixels are copied; 20000 x 18000 (1.01 GB,
// which a JPEG holds) is fine in a 64-bit build.
TEST(CaptureCopyFault, RefusesOnlyWhatThisProcessCannotHold) {
  struct Case {
    int width, height;
    bool fine;
  } cases[] = {
      {3840, 2160, true},
      {20000, -18000, sizeof(void*) >= 8},
      {27000, 27000, false},  // 2.2 GB
      {65500, 65500, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CaptureCopyFault(c.width, c.height).empty(), c.fine) << c.width << "x" << c.height;
  if (sizeof(void*) >= 8) {
    EXPECT_EQ(CaptureCopyFault(27000, 27000),
              "27000 x 27000 is larger than Glimpso can hold: one picture may take at most 2 GB.");
  }
}
