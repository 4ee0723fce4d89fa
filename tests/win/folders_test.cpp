#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "util/Folders.h"
#include "vcl/Exception.h"

class FoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    root = std::string(temp) + "glimpso-folders-" + std::to_string(GetCurrentProcessId());
  }
  void TearDown() override {
    RemoveDirectoryA((root + "\\a\\b\\c").c_str());
    RemoveDirectoryA((root + "\\a\\b").c_str());
    RemoveDirectoryA((root + "\\a").c_str());
    DeleteFileA((root + "\\file").c_str());
    RemoveDirectoryA(root.c_str());
  }
  std::string root;
};

TEST_F(FoldersTest, CreatesMissingParentsFirst) {
  const std::string deep = root + "\\a\\b\\c\\";  // one trailing backslash is ignored
  EXPECT_FALSE(DirectoryExists(root));
  EXPECT_TRUE(ForceDirectories(deep));
  EXPECT_TRUE(DirectoryExists(root + "\\a\\b\\c"));
  EXPECT_TRUE(ForceDirectories(deep));  // existing: nothing to do
}

TEST_F(FoldersTest, FailsWhenAFileIsInTheWay) {
  ASSERT_TRUE(ForceDirectories(root));
  HANDLE file = CreateFileA((root + "\\file").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  EXPECT_FALSE(ForceDirectories(root + "\\file\\sub"));
}

TEST(Folders, BareDrivesCountAsExistingAndEmptyTextIsAnError) {
  EXPECT_TRUE(ForceDirectories("C:"));
  EXPECT_TRUE(ForceDirectories("C:\\"));
  try {
    ForceDirectories("");
    FAIL() << "no error";
  } catch (const vcl::Exception& e) {
    EXPECT_STREQ(e.what(), "Unable to create directory");
  }
}
