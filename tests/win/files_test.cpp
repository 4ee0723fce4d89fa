// TFiles against real folders.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "util/Files.h"
#include "vcl/WideText.h"

namespace {

std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

class FilesTest : public testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    root_ = vcl::FromWide(temp) + "glimpso-files-" + std::to_string(GetCurrentProcessId()) + "-" +
            testing::UnitTest::GetInstance()->current_test_info()->name();
    RemoveTree(root_);
    ASSERT_TRUE(CreateDirectoryW(vcl::ToWide(root_).c_str(), nullptr));
  }
  void TearDown() override { RemoveTree(root_); }

  std::string At(const std::string& relative) const { return root_ + "\\" + relative; }
  void File(const std::string& relative, DWORD attributes = FILE_ATTRIBUTE_NORMAL) const {
    HANDLE file = CreateFileW(vcl::ToWide(At(relative)).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              attributes, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE) << relative;
    CloseHandle(file);
  }
  void Folder(const std::string& relative, DWORD attributes = 0) const {
    ASSERT_TRUE(CreateDirectoryW(vcl::ToWide(At(relative)).c_str(), nullptr)) << relative;
    if (attributes) {
      ASSERT_TRUE(SetFileAttributesW(vcl::ToWide(At(relative)).c_str(), attributes)) << relative;
    }
  }

  static void RemoveTree(const std::string& path) {
    const std::wstring wide = vcl::ToWide(path);
    WIN32_FIND_DATAW entry;
    HANDLE search = FindFirstFileW((wide + L"\\*").c_str(), &entry);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring name = entry.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring child = wide + L"\\" + name;
        SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
          RemoveTree(vcl::FromWide(child));
        else
          DeleteFileW(child.c_str());
      } while (FindNextFileW(search, &entry));
      FindClose(search);
    }
    SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
    RemoveDirectoryW(wide.c_str());
  }

  std::string root_;
};

const char kUnicodeName[] = "Sn\xC3\xA4p \xE8\xA1\xA8.jpg";  // "Snäp" and a CJK character

TEST_F(FilesTest, ListsMatchingFilesOfEveryKindButNeverAFolder) {
  File("a.jpg");
  File("b.JPG");  // the match ignores case
  File("hidden.jpg", FILE_ATTRIBUTE_HIDDEN);
  File("system.jpg", FILE_ATTRIBUTE_SYSTEM);
  File("readonly.jpg", FILE_ATTRIBUTE_READONLY);
  File(kUnicodeName);
  File("notes.txt");
  Folder("folder.jpg");

  TFiles files;
  files.AddFiles(root_, "*.jpg", false, false);
  EXPECT_EQ(Sorted(files.List),
            Sorted({"a.jpg", "b.JPG", "hidden.jpg", "system.jpg", "readonly.jpg", kUnicodeName}));
}

TEST_F(FilesTest, FullPathsHaveOneBackslashWhateverTheFolderTextEndsIn) {
  File("a.jpg");
  File("b.jpg");
  for (const std::string& folder : {root_, root_ + "\\"}) {
    TFiles files;
    files.AddFiles(folder, "*.jpg", false, true);
    EXPECT_EQ(Sorted(files.List), Sorted({At("a.jpg"), At("b.jpg")})) << folder;
  }
}

TEST_F(FilesTest, RecursionEntersVisibleSubfoldersDepthFirstAfterTheFolderItself) {
  File("top.jpg");
  Folder("sub");
  File("sub\\c.jpg");
  Folder("sub\\deeper");
  File("sub\\deeper\\d.jpg");
  Folder("hidden", FILE_ATTRIBUTE_HIDDEN);
  File("hidden\\e.jpg");
  Folder("system", FILE_ATTRIBUTE_SYSTEM);
  File("system\\f.jpg");
  File("plain.txt");  // searched below like a folder by nobody: yields nothing

  TFiles files;
  files.AddFiles(root_, "*.jpg", true, true);
  EXPECT_EQ(files.List,
            (std::vector<std::string>{At("top.jpg"), At("sub\\c.jpg"), At("sub\\deeper\\d.jpg")}));

  TFiles names;
  names.AddFiles(root_, "*.jpg", true, false);
  EXPECT_EQ(names.List, (std::vector<std::string>{"top.jpg", "c.jpg", "d.jpg"}));
}

// A listing abandoned by its page stops where it is: here before its first entry.
TEST_F(FilesTest, ACancelledSearchStopsWithWhatItFound) {
  File("a.jpg");
  Folder("sub");
  File("sub\\c.jpg");
  const std::atomic<bool> cancel = true;
  TFiles files;
  files.AddFiles(root_, "*.jpg", true, false, &cancel);
  EXPECT_TRUE(files.List.empty());
}

TEST_F(FilesTest, EveryCallAppendsKeepingDuplicates) {
  File("a.jpg");
  TFiles files;
  files.AddFiles(root_, "*.jpg", false, false);
  files.AddFiles(root_, "*.jpg", false, false);
  files.AddFiles(root_, "*.png", false, false);
  EXPECT_EQ(files.List, (std::vector<std::string>{"a.jpg", "a.jpg"}));
}

TEST_F(FilesTest, MissingFolderAndUnmatchedPatternAddNothing) {
  File("a.jpg");
  TFiles files;
  files.AddFiles(At("missing"), "*.jpg", true, false);
  files.AddFiles(root_, "*.gif", true, false);
  files.AddFiles(At("a.jpg"), "*", true, false);  // a file named as the folder
  EXPECT_TRUE(files.List.empty());
}

TEST_F(FilesTest, EmptyFolderTextSearchesTheRootOfTheCurrentDrive) {
  const std::string drive = root_.substr(0, 2);  // "C:"
  const std::string name = "glimpso-root-" + std::to_string(GetCurrentProcessId()) + ".jpg";
  const std::wstring rootFile = vcl::ToWide(drive + "\\" + name);
  HANDLE file = CreateFileW(rootFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  wchar_t previous[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, previous);
  SetCurrentDirectoryW(vcl::ToWide(root_).c_str());

  TFiles files;
  files.AddFiles("", name, false, true);

  SetCurrentDirectoryW(previous);
  DeleteFileW(rootFile.c_str());
  EXPECT_EQ(files.List, (std::vector<std::string>{"\\" + name}));
}

}  // namespace
