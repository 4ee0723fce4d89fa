#include "util/FolderPath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(FolderChain, EveryFolderFromTheTopDownWithoutTheRoot) {
  using Chain = std::vector<std::string>;
  struct Case {
    const char* path;
    Chain expected;
  } cases[] = {
      {"D:\\Shots\\2026", {"D:\\Shots", "D:\\Shots\\2026"}},
      {"D:/Shots/2026/", {"D:\\Shots", "D:\\Shots\\2026"}},  // forward slashes and a trailing one
      {"D:\\Shots//2026\\\\", {"D:\\Shots", "D:\\Shots\\2026"}},
      {"D:Shots", {"D:Shots"}},
      {"\\Shots\\a", {"\\Shots", "\\Shots\\a"}},
      {"\\\\server\\share\\Shots", {"\\\\server\\share\\Shots"}},
      {"//server/share/Shots/", {"\\\\server\\share\\Shots"}},
      {"Shots\\a", {"Shots", "Shots\\a"}},
      {"D:\\Снимки\\日本", {"D:\\Снимки", "D:\\Снимки\\日本"}},
      {"D:", {}},
      {"D:\\", {}},
      {"D:/", {}},
      {"\\\\server\\share", {}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(FolderChain(c.path), c.expected) << c.path;
}
