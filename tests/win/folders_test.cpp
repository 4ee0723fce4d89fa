#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "base/Exception.h"
#include "util/Folders.h"
#include "vcl/WideText.h"

class FoldersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    root = std::string(temp) + "glimpso-folders-" + std::to_string(GetCurrentProcessId());
  }
  void TearDown() override {
    for (const char* sub : {"\\a\\b\\c", "\\a\\b", "\\a", "\\Снимки\\日本", "\\Снимки"})
      RemoveDirectoryW(vcl::ToWide(root + sub).c_str());
    DeleteFileA((root + "\\file").c_str());
    RemoveDirectoryA(root.c_str());
  }
  std::string ErrorOf(const std::string& path) {
    try {
      ForceDirectories(path);
    } catch (const vcl::Exception& e) {
      return e.what();
    }
    return "no error";
  }
  std::string root;
};

TEST_F(FoldersTest, CreatesMissingParentsFirstWhateverTheSlashes) {
  EXPECT_FALSE(DirectoryExists(root));
  ForceDirectories(root + "\\a/b//c/");  // used to recurse without end on a forward slash
  EXPECT_TRUE(DirectoryExists(root + "\\a\\b\\c"));
  ForceDirectories(root + "\\a\\b\\c\\");  // existing: nothing to do
  ForceDirectories(root + "\\Снимки\\日本");
  EXPECT_TRUE(DirectoryExists(root + "\\Снимки\\日本"));
}

TEST_F(FoldersTest, AFileInTheWayIsAFailureWithItsReason) {
  ForceDirectories(root);
  HANDLE file = CreateFileA((root + "\\file").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  const std::string expected =
      "Unable to create directory '" + root + "\\file': a file of that name is in the way";
  EXPECT_EQ(ErrorOf(root + "\\file"), expected);
  EXPECT_EQ(ErrorOf(root + "\\file\\sub"), expected);
  EXPECT_FALSE(DirectoryExists(root + "\\file"));
}

TEST_F(FoldersTest, BareDrivesCountAsExistingAndEmptyTextIsAnError) {
  EXPECT_EQ(ErrorOf("C:"), "no error");
  EXPECT_EQ(ErrorOf("C:\\"), "no error");
  EXPECT_EQ(ErrorOf("C:/"), "no error");
  EXPECT_EQ(ErrorOf(""), "Unable to create directory");
  // A folder the system refuses names the folder and the system's reason.
  EXPECT_EQ(ErrorOf("C:\\a<b").rfind("Unable to create directory 'C:\\a<b': ", 0), 0u);
}
