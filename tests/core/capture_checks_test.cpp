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
