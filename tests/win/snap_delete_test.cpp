// Delete on "All snaps" against real files: what is asked, what the shell is told, and what is
// counted. On Windows the shell reports per file where it went (IFileOperation); Wine 8 has the
// object but answers E_NOTIMPL to every call, so here the file takes the SHFileOperation way,
// and the decision from the shell's report is tested from a table in the core tests. Under Wine
// each test decides whether the volume has a Recycle Bin (WineRecycleBin).
#include "util/SnapDelete.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "support/win/WineRecycleBin.h"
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
  const std::optional<std::vector<RecycleResult>> results =
      RecycleByFileOperation(nullptr, {path, folder_ + "\\gone.jpg"});
  if (UnderWine() && !results) {
    EXPECT_TRUE(Exists(path));
  } else {
    ASSERT_TRUE(results);
    ASSERT_EQ(results->size(), 2u);
    EXPECT_TRUE((*results)[0] == RecycleResult::Recycled || (*results)[0] == RecycleResult::Deleted);
    EXPECT_FALSE(Exists(path));
    EXPECT_EQ((*results)[1], RecycleResult::Failed) << "a file gone meanwhile is never called moved";
  }
}

// A process asks for the bin once, so each state has a test (and a process) of its own.
TEST_F(SnapDeleteTest, AVolumeWithABinSendsFilesThere) {
  const WineRecycleBin bin(WineRecycleBin::State::Present);
  EXPECT_TRUE(VolumeHasRecycleBin(folder_));
  bool askedForGood = false;
  const SnapDeleteOutcome outcome =
      DeleteSnaps(nullptr, {File("1.jpg")}, [&](const std::string&, bool forGood) {
        askedForGood = askedForGood || forGood;
        return true;
      });
  EXPECT_EQ(outcome.recycled, 1);
  EXPECT_FALSE(askedForGood);
  EXPECT_FALSE(Exists(files_[0]));
  if (bin.Decided()) EXPECT_TRUE(bin.Holds("1.jpg"));
}

// Fifty files are one operation and one question, not fifty.
TEST_F(SnapDeleteTest, ASelectionGoesToTheBinInOneOperationAfterOneQuestion) {
  const WineRecycleBin bin(WineRecycleBin::State::Present);
  std::vector<std::string> paths;
  for (int i = 1; i <= 50; ++i) paths.push_back(File(std::to_string(i) + ".jpg"));
  int questions = 0;
  const SnapDeleteOutcome outcome =
      DeleteSnaps(nullptr, paths, [&](const std::string& question, bool forGood) {
        ++questions;
        EXPECT_FALSE(forGood);
        EXPECT_EQ(question.rfind("Move these 50 screenshots to the Recycle Bin?", 0), 0u) << question;
        return true;
      });
  EXPECT_EQ(questions, 1);
  EXPECT_EQ(outcome.recycled, 50) << SnapDeleteOutcomeText(outcome);
  for (const std::string& path : paths) EXPECT_FALSE(Exists(path)) << path;
  if (bin.Decided()) EXPECT_TRUE(bin.Holds("50.jpg"));
}

TEST_F(SnapDeleteTest, AVolumeWithoutABinDeletesForGoodOnlyAfterItsQuestion) {
  const WineRecycleBin bin(WineRecycleBin::State::Absent);
  if (!bin.Decided()) GTEST_SKIP() << "a volume without a Recycle Bin is made only under Wine";
  EXPECT_FALSE(VolumeHasRecycleBin(folder_));
  bool askedForGood = false;
  const SnapDeleteOutcome outcome =
      DeleteSnaps(nullptr, {File("1.jpg")}, [&](const std::string&, bool forGood) {
        askedForGood = askedForGood || forGood;
        return true;
      });
  EXPECT_EQ(outcome.deleted, 1);
  EXPECT_TRUE(askedForGood);
  EXPECT_FALSE(Exists(files_[0]));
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
