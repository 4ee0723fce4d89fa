// Delete on "All snaps" against real files: what is asked, what the shell is told, and what is
// counted. On Windows the shell reports per file where it went (IFileOperation); Wine 8 has the
// object but answers E_NOTIMPL to every call, so here the file takes the SHFileOperation way,
// and the decision from the shell's report is tested from a table in the core tests. Wine's
// Recycle Bin is the desktop's trash folder ($XDG_DATA_HOME/Trash), counted only while it exists:
// the tests of the bin run a child process with a trash folder of their own, present or not.
#include "util/SnapDelete.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "vcl/WideText.h"

namespace {

class SnapDeleteTest : public testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    folder_ = vcl::FromWide(temp) + "glimpso-delete-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryW(vcl::ToWide(folder_).c_str(), nullptr);
  }
  void TearDown() override {
    for (const std::string& file : files_) DeleteFileW(vcl::ToWide(file).c_str());
    RemoveDirectoryW(vcl::ToWide(folder_).c_str());
  }
  std::string File(const std::string& name) {
    const std::string path = folder_ + "\\" + name;
    const HANDLE file =
        CreateFileW(vcl::ToWide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE) << path;
    CloseHandle(file);
    files_.push_back(path);
    return path;
  }
  static bool Exists(const std::string& path) {
    return GetFileAttributesW(vcl::ToWide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
  }

  std::string folder_;
  std::vector<std::string> files_;
};

}  // namespace

namespace {

bool UnderWine() {
  return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

}  // namespace

TEST_F(SnapDeleteTest, TheShellIsToldToKeepUndoAndToWarnBeforeDeletingForGood) {
  for (const DWORD flags : {DWORD{kRecycleFlags}, kFileOperationFlags}) {
    EXPECT_EQ(flags & FOF_ALLOWUNDO, DWORD{FOF_ALLOWUNDO});
    EXPECT_EQ(flags & FOF_WANTNUKEWARNING, DWORD{FOF_WANTNUKEWARNING});
    // Its errors and its warning are shown: nothing is removed or lost without a word.
    EXPECT_EQ(flags & FOF_NOERRORUI, 0u);
  }
  EXPECT_EQ(kFileOperationFlags & FOFX_RECYCLEONDELETE, DWORD{FOFX_RECYCLEONDELETE});
}

// The shell's own report through IFileOperation where it works; where it does not (Wine 8), the
// file is left untouched for the other way.
TEST_F(SnapDeleteTest, IFileOperationReportsWhereTheFileWentOrLeavesItUntouched) {
  const std::string path = File("1.jpg");
  const std::optional<RecycleResult> result = RecycleByFileOperation(nullptr, path);
  if (UnderWine() && !result) {
    EXPECT_TRUE(Exists(path));
  } else {
    ASSERT_TRUE(result);
    EXPECT_TRUE(*result == RecycleResult::Recycled || *result == RecycleResult::Deleted);
    EXPECT_FALSE(Exists(path));
  }
  EXPECT_EQ(RecycleByFileOperation(nullptr, folder_ + "\\gone.jpg").value_or(RecycleResult::Failed),
            RecycleResult::Failed)
      << "a file gone meanwhile is never called moved";
}

TEST_F(SnapDeleteTest, NoKeepsEveryFileAndYesCountsWhereEachWent) {
  const std::vector<std::string> paths = {File("1.jpg"), File("2.jpg")};
  std::vector<std::string> questions;
  bool askedForGood = false;
  const auto answer = [&](bool yes) {
    return [&, yes](const std::string& question, bool forGood) {
      askedForGood = askedForGood || forGood;
      questions.push_back(question);
      return yes;
    };
  };
  SnapDeleteOutcome outcome = DeleteSnaps(nullptr, paths, answer(false));
  EXPECT_EQ(outcome.kept, 2);
  EXPECT_TRUE(Exists(paths[0]) && Exists(paths[1]));
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_NE(questions[0].find("\r\n" + paths[0] + "\r\n" + paths[1]), std::string::npos) << questions[0];

  outcome = DeleteSnaps(nullptr, paths, answer(true));
  EXPECT_EQ(outcome.recycled + outcome.deleted, 2);
  EXPECT_EQ(outcome.deleted > 0, askedForGood) << "for good only after that question";
  EXPECT_EQ(outcome.kept + outcome.failed + outcome.refused, 0);
  EXPECT_FALSE(Exists(paths[0]) || Exists(paths[1]));

  // A file gone meanwhile is reported as not deleted, never as moved.
  outcome = DeleteSnaps(nullptr, {folder_ + "\\gone.jpg"}, answer(true));
  EXPECT_EQ(outcome.failed, 1);
  EXPECT_EQ(outcome.recycled + outcome.deleted, 0);
}

// The listing writes U+FFFD for UTF-16 that does not convert; such a path may name another file
// (this one, whose name holds U+FFFD itself), so it is left alone without a question.
TEST_F(SnapDeleteTest, AnInexactNameIsLeftAloneUnasked) {
  const std::string other = File(
      "a\xEF\xBF\xBD"
      "b.jpg");
  bool asked = false;
  const SnapDeleteOutcome outcome = DeleteSnaps(nullptr, {other}, [&](const std::string&, bool) {
    asked = true;
    return true;
  });
  EXPECT_FALSE(asked);
  EXPECT_EQ(outcome.refused, 1);
  EXPECT_TRUE(Exists(other));
}

namespace {

// Sets an environment variable for the scope and puts back what was there.
class ScopedVariable {
 public:
  ScopedVariable(const wchar_t* name, const std::wstring& value) : name_(name) {
    wchar_t old[1024];
    const DWORD length = GetEnvironmentVariableW(name, old, 1024);
    if (length > 0 && length < 1024) old_ = std::wstring(old, length);
    SetEnvironmentVariableW(name, value.c_str());
  }
  ~ScopedVariable() { SetEnvironmentVariableW(name_, old_ ? old_->c_str() : nullptr); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const wchar_t* name_;
  std::optional<std::wstring> old_;
};

// Runs one test of this program in a child process (whose Unix environment, under Wine, follows
// the Windows one it is given); its exit code.
DWORD RunChildTest(const std::wstring& test) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring line =
      L"\"" + std::wstring(self) + L"\" --gtest_also_run_disabled_tests --gtest_filter=" + test;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
    return GetLastError() | 0x80000000u;
  WaitForSingleObject(process.hProcess, 20000);
  DWORD code = STILL_ACTIVE;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return code;
}

bool RemoveTree(const std::string& folder) {
  std::wstring from = vcl::ToWide(folder);
  from.append(2, L'\0');
  SHFILEOPSTRUCTW operation{};
  operation.wFunc = FO_DELETE;
  operation.pFrom = from.c_str();
  operation.fFlags = FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
  return SHFileOperationW(&operation) == 0;
}

std::size_t FilesIn(const std::string& folder) {
  std::size_t count = 0;
  WIN32_FIND_DATAW entry;
  const HANDLE search = FindFirstFileW(vcl::ToWide(folder + "\\*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return 0;
  do {
    if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++count;
  } while (FindNextFileW(search, &entry));
  FindClose(search);
  return count;
}

}  // namespace

// Under Wine the Recycle Bin is the desktop's trash folder. With one, a screenshot on a Unix
// folder goes there after the one question and is told moved; without one, the user is asked
// before it goes for good, and it is told deleted. Each state in a child process of its own.
TEST(SnapDeleteInWinesBin, MovedWhileThereIsABinAndDeletedForGoodOnlyAfterTheQuestionWithout) {
  if (!UnderWine()) GTEST_SKIP() << "the desktop's trash folder is Wine's";
  for (const bool bin : {true, false}) {
    SCOPED_TRACE(bin ? "with a bin" : "without one");
    const std::string unix =
        "/tmp/glimpso-xdg-" + std::to_string(GetCurrentProcessId()) + (bin ? "-bin" : "-none");
    const std::string xdg = "Z:" + unix;
    // Wine makes the trash folder itself where the data folder exists: without a bin, it does not.
    const std::string data = xdg + "\\data";
    CreateDirectoryW(vcl::ToWide(xdg).c_str(), nullptr);
    if (bin) {
      CreateDirectoryW(vcl::ToWide(data).c_str(), nullptr);
      CreateDirectoryW(vcl::ToWide(data + "\\Trash").c_str(), nullptr);
    }
    // A screenshot on a Unix folder (from a C: folder of the prefix, Wine's shell keeps it).
    const std::string path = xdg + "\\Desk-001.jpg";
    const HANDLE file =
        CreateFileW(vcl::ToWide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    {
      const ScopedVariable home(L"XDG_DATA_HOME", vcl::ToWide(unix + "/data"));
      const ScopedVariable expect(L"GLIMPSO_EXPECT_BIN", bin ? L"1" : L"0");
      const ScopedVariable snap(L"GLIMPSO_DELETE_FILE", vcl::ToWide(path));
      EXPECT_EQ(RunChildTest(L"SnapDeleteInWinesBin.DISABLED_Child"), 0u);
    }
    EXPECT_EQ(GetFileAttributesW(vcl::ToWide(path).c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(FilesIn(data + "\\Trash\\files"), bin ? 1u : 0u) << "the screenshot in the bin";
    EXPECT_TRUE(RemoveTree(xdg));
  }
}

TEST(SnapDeleteInWinesBin, DISABLED_Child) {
  const char* expected = std::getenv("GLIMPSO_EXPECT_BIN");
  const char* snap = std::getenv("GLIMPSO_DELETE_FILE");
  if (!expected || !snap) GTEST_SKIP() << "run by the test above";
  const bool bin = std::string(expected) == "1";
  const std::string path = snap;

  EXPECT_EQ(VolumeHasRecycleBin(path), bin);
  std::vector<bool> questions;  // for good?
  const SnapDeleteOutcome outcome = DeleteSnaps(nullptr, {path}, [&](const std::string&, bool forGood) {
    questions.push_back(forGood);
    return true;
  });
  EXPECT_EQ(questions, std::vector<bool>{!bin});
  EXPECT_EQ(outcome.recycled, bin ? 1 : 0);
  EXPECT_EQ(outcome.deleted, bin ? 0 : 1);
}
