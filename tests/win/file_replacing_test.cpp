// The map's writer: a temporary file beside the target, put in its place in one step, keeping
// what the old file carried, waiting out a moment's sharing violation, and leaving nothing
// behind when it stops or fails.
#include "util/FileReplacing.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "base/ApplicationTitle.h"
#include "base/Exception.h"
#include "util/Reg.h"
#include "vcl/Handles.h"

namespace fs = std::filesystem;

namespace {

class FileReplacing : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    keyPath_ = "Software\\GlimpsoReplaceTest_" + name;
    vcl::SetApplicationTitle("GlimpsoReplaceTest_" + name + " - unit");
    folder_ = fs::temp_directory_path() / ("glimpso-replace-" + name);
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override {
    RegDeleteTreeA(HKEY_CURRENT_USER, keyPath_.c_str());
    for (const auto& entry : fs::directory_iterator(folder_))
      SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    fs::remove_all(folder_);
  }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  static std::string Text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::size_t Files() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()));
  }
  std::string Listing() const {
    std::string names;
    for (const auto& entry : fs::directory_iterator(folder_)) names += entry.path().filename().string() + " ";
    return names;
  }
  // Holds the file open as a scanner does, letting others read it but not delete or replace it.
  static vcl::UniqueFile Hold(const std::string& path) {
    return vcl::UniqueFile(
        CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  }

  std::string keyPath_;
  fs::path folder_;
};

TEST_F(FileReplacing, ANewFileAndAReplacedOneThatKeepsItsAttributes) {
  const std::string map = Path("Geo-map.kml");
  WriteFileReplacing(map, "first", "Save map");
  EXPECT_EQ(Text(map), "first");
  ASSERT_TRUE(SetFileAttributesA(map.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
  WriteFileReplacing(map, std::string(3 << 20, 'x'), "Save map");  // more than one piece
  EXPECT_EQ(Text(map).size(), 3u << 20);
  EXPECT_TRUE(GetFileAttributesA(map.c_str()) & FILE_ATTRIBUTE_HIDDEN) << "the old file's attributes";
  EXPECT_EQ(Files(), 1u) << "no temporary file left";
  EXPECT_EQ(Reg::GetString("MapTemporaryFile", "none"), "") << "its name forgotten";
}

// A file held for a moment is replaced once it is let go; one held for longer fails with the
// reason, the old file as it was.
TEST_F(FileReplacing, ASharingViolationIsWaitedOutForASecond) {
  const std::string map = Path("Geo-map.kml");
  WriteFileReplacing(map, "old", "Save map");
  {
    vcl::UniqueFile held = Hold(map);
    ASSERT_TRUE(held);
    std::thread release([&] {
      Sleep(300);
      held.reset();
    });
    WriteFileReplacing(map, "new", "Save map");
    release.join();
  }
  EXPECT_EQ(Text(map), "new");

  const vcl::UniqueFile held = Hold(map);
  try {
    WriteFileReplacing(map, "newer", "Save map");
    ADD_FAILURE() << "written over a held file";
  } catch (const vcl::Exception& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Save map: cannot write '" + map + "'", 0), 0u) << e.what();
  }
  EXPECT_EQ(Text(map), "new");
  // Wine's ReplaceFileW leaves a file "rfXXXX.tmp" of its own behind each failed try; none of ours.
  EXPECT_EQ(Listing().find("Geo-map.kml."), std::string::npos) << Listing();
}

// Told to stop (the session ends), the writer leaves the old file and no temporary one; a
// temporary file that a process ended in the middle left is removed at the next start.
TEST_F(FileReplacing, AStoppedWriteAndOneCutShortLeaveNothing) {
  const std::string map = Path("Geo-map.kml");
  WriteFileReplacing(map, "old", "Save map");
  const std::atomic<bool> cancel = true;
  WriteFileReplacing(map, std::string(3 << 20, 'x'), "Save map", &cancel);
  EXPECT_EQ(Text(map), "old");
  EXPECT_EQ(Files(), 1u);

  const std::string left = Path("Geo-map.kml.1234-5678.tmp");
  std::ofstream(left) << "half";
  ASSERT_TRUE(Reg::SetString("MapTemporaryFile", left));
  RemoveLeftTemporaryFile();
  EXPECT_FALSE(fs::exists(left));
  EXPECT_EQ(Reg::GetString("MapTemporaryFile", "none"), "");
  RemoveLeftTemporaryFile();  // nothing named: nothing done
  EXPECT_EQ(Text(map), "old");
}

TEST(FileReplacingRetry, OnlyAFileHeldElsewhereIsTriedAgainAndOnlyAFewTimes) {
  for (const DWORD error :
       {DWORD{ERROR_SHARING_VIOLATION}, DWORD{ERROR_LOCK_VIOLATION}, DWORD{ERROR_UNABLE_TO_REMOVE_REPLACED},
        DWORD{ERROR_UNABLE_TO_MOVE_REPLACEMENT}}) {
    EXPECT_TRUE(RetryReplace(error, 1)) << error;
    EXPECT_FALSE(RetryReplace(error, kReplaceTries)) << error;
  }
  for (const DWORD error : {DWORD{ERROR_ACCESS_DENIED}, DWORD{ERROR_DISK_FULL}, DWORD{ERROR_PATH_NOT_FOUND}})
    EXPECT_FALSE(RetryReplace(error, 1)) << error;
  EXPECT_LE((kReplaceTries - 1) * kReplaceRetryMs, 1000u) << "all within a second";
}

}  // namespace
