#include "util/FolderPath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Folders(const std::string& path) {
  const FolderChain chain(path);
  std::vector<std::string> folders;
  for (std::size_t i = 0; i < chain.size(); ++i) folders.emplace_back(chain[i]);
  return folders;
}

}  // namespace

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
      {"\\\\server", {}},
      {"", {}},
      // Paths the system takes as they are: the server and share, the drive, the volume are root.
      {"\\\\?\\UNC\\server\\share\\Shots", {"\\\\?\\UNC\\server\\share\\Shots"}},
      {"\\\\?\\unc\\server\\share\\", {}},
      {"\\\\?\\UNC\\server\\share", {}},
      {"\\\\?\\UNC\\server", {}},
      {"\\\\?\\D:\\Shots\\2026", {"\\\\?\\D:\\Shots", "\\\\?\\D:\\Shots\\2026"}},
      {"\\\\?\\D:\\", {}},
      {"\\\\?\\Volume{26a21bda-a627-11d7-9931-806e6f6e6963}\\Shots",
       {"\\\\?\\Volume{26a21bda-a627-11d7-9931-806e6f6e6963}\\Shots"}},
      {"\\\\.\\D:\\Shots", {"\\\\.\\D:\\Shots"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Folders(c.path), c.expected) << c.path;
}

// The longest path Windows takes, all one-letter folders: some 16,000 of them, kept as one
// copy of the path (a string per folder would be 268 MB).
TEST(FolderChain, ALongestPathIsKeptOnceAndWalkedInSteps) {
  std::string path = "\\\\?\\D:";
  while (path.size() + 2 <= 32767) path += "\\a";
  const FolderChain chain(path);
  ASSERT_EQ(chain.size(), (path.size() - 6) / 2);
  EXPECT_EQ(chain.Path(), path);
  EXPECT_EQ(chain[chain.size() - 1], path);
  EXPECT_EQ(chain.Step(0), "\\\\?\\D:\\a");
  EXPECT_EQ(chain.Step(1), "\\a");
  std::string joined;
  for (std::size_t i = 0; i < chain.size(); ++i) joined += chain.Step(i);
  EXPECT_EQ(joined, path) << "the steps add up to the path";
}
