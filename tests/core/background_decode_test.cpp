#include "imaging/BackgroundDecode.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "base/Exception.h"
#include "imaging/JpegReadLimits.h"
#include "imaging/Jpegvclglue.h"
#include "imaging/ShrinkToFit.h"
#include "imaging/WorkerPool.h"
#include "pictures/HostileJpeg.h"
#include "support/PatternBitmap.h"

using namespace std::chrono_literals;
using vcl::TBitmap;
namespace fs = std::filesystem;

namespace {

// A decode that runs until it is told to stop, and tells when it has.
struct Endless {
  std::atomic<bool> stopped = false;
  BackgroundDecode::Decode Decode() {
    return [this](const std::atomic<bool>& cancel) {
      while (!cancel) std::this_thread::sleep_for(1ms);
      stopped = true;
      return TBitmap(1, 1);
    };
  }
};

BackgroundDecode::Decode Picture(int width, int height) {
  return [=](const std::atomic<bool>&) { return TBitmap(width, height); };
}

bool Eventually(const std::atomic<bool>& flag) {
  for (int i = 0; i < 5000 && !flag; ++i) std::this_thread::sleep_for(1ms);
  return flag;
}

TEST(BackgroundDecode, OnlyTheNewestResultIsGivenAndOnlyOnce) {
  std::atomic<int> notices = 0;
  {
    BackgroundDecode decode([&] { ++notices; });
    Endless first;
    decode.Start(first.Decode());
    EXPECT_TRUE(decode.Busy());
    decode.Start(Picture(3, 2));  // abandons the first, which is told to stop
    EXPECT_TRUE(Eventually(first.stopped));
    ASSERT_TRUE(decode.Wait(5s));
    TBitmap picture;
    ASSERT_TRUE(decode.Take(picture));
    EXPECT_EQ(picture.Width(), 3);
    EXPECT_FALSE(decode.Take(picture)) << "given once";
    EXPECT_FALSE(decode.Busy());

    // A result that is in but not taken goes stale with the next start.
    decode.Start(Picture(5, 5));
    ASSERT_TRUE(decode.Wait(5s));
    Endless next;
    decode.Start(next.Decode());
    EXPECT_FALSE(decode.Take(picture));
    decode.Cancel();
    EXPECT_FALSE(decode.Busy());
    EXPECT_TRUE(Eventually(next.stopped));
    EXPECT_FALSE(decode.Take(picture));
  }  // every thread joined
  EXPECT_EQ(notices, 2) << "one for each decode that was the newest when it ended, none for the abandoned";
}

TEST(BackgroundDecode, TheDecodesErrorIsRaisedByTake) {
  BackgroundDecode decode({});
  decode.Start([](const std::atomic<bool>&) -> TBitmap {
    throw vcl::Exception("LoadFromJpgFile: Error: Not a JPEG file: starts with 0x47 0x49");
  });
  ASSERT_TRUE(decode.Wait(5s));
  TBitmap picture(7, 7);
  try {
    decode.Take(picture);
    FAIL() << "no error";
  } catch (const vcl::Exception& e) {
    EXPECT_STREQ(e.what(), "LoadFromJpgFile: Error: Not a JPEG file: starts with 0x47 0x49");
  }
  EXPECT_EQ(picture.Width(), 7) << "untouched";
  EXPECT_FALSE(decode.Busy());
}

TEST(BackgroundDecode, GoingWhileADecodeRunsStopsAndJoinsIt) {
  Endless running;
  {
    BackgroundDecode decode({});
    decode.Start(running.Decode());
  }
  EXPECT_TRUE(running.stopped);
}

TEST(DecodePause, StopsRunningDecodesAndStartsThemAgainAfterwards) {
  std::atomic<int> runs = 0;
  std::atomic<bool> sawCancel = false;
  BackgroundDecode paused({});
  paused.Start([&](const std::atomic<bool>& cancel) {
    if (++runs == 1) {
      while (!cancel) std::this_thread::sleep_for(1ms);
      sawCancel = true;
    }
    return TBitmap(4, 4);
  });
  BackgroundDecode finished({});  // its result is in: kept, and not decoded again
  std::atomic<int> finishedRuns = 0;
  finished.Start([&](const std::atomic<bool>&) {
    ++finishedRuns;
    return TBitmap(2, 2);
  });
  ASSERT_TRUE(finished.Wait(5s));
  BackgroundDecode idle({});
  {
    const DecodePause pause;
    const DecodePause nested;
    EXPECT_TRUE(Eventually(sawCancel));
    EXPECT_TRUE(paused.Busy()) << "to go on after the pause";
  }
  EXPECT_FALSE(idle.Busy());
  ASSERT_TRUE(paused.Wait(5s));
  TBitmap picture;
  ASSERT_TRUE(paused.Take(picture));
  EXPECT_EQ(picture.Width(), 4);
  EXPECT_EQ(runs, 2);
  ASSERT_TRUE(finished.Take(picture));
  EXPECT_EQ(picture.Width(), 2);
  EXPECT_EQ(finishedRuns, 1);
}

class JpegCancel : public testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        fs::temp_directory_path() /
        ("glimpso-cancel-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::create_directories(folder_);
  }
  void TearDown() override {
    SetCodingThreads(0);
    fs::remove_all(folder_);
  }
  std::string Write(const std::string& name, const std::string& bytes) const {
    const std::string path = (folder_ / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  fs::path folder_;
};

// Every path of the reader watches the flag: one decompressor, and each band of a decode in
// bands; at full size and fitted to a preview.
TEST_F(JpegCancel, ASetFlagStopsEveryKindOfDecode) {
  SetCodingThreads(2);
  TBitmap pattern = testsupport::PatternBitmap(1024, 768);
  const std::string ours = (folder_ / "ours.jpg").string();
  SaveToJpgFile(pattern, ours, 90);  // restart markers on every row: read in bands
  const std::string progressive = Write("progressive.jpg", testsupport::JpegWithRepeatedScans(512, 512, 3));
  const JpegFit preview{300, 200};
  for (const std::string& path : {ours, progressive}) {
    for (const JpegFit* fit : {static_cast<const JpegFit*>(nullptr), &preview}) {
      std::atomic<bool> cancel = false;
      TBitmap picture;
      LoadFromJpgFile(picture, path, fit, &cancel);  // not set: read as without a flag
      EXPECT_GT(picture.Width(), 0);
      cancel = true;
      try {
        LoadFromJpgFile(picture, path, fit, &cancel);
        ADD_FAILURE() << path << (fit ? " preview" : "") << " was read whole";
      } catch (const vcl::Exception& e) {
        EXPECT_STREQ(e.what(), "LoadFromJpgFile: Error: Cancelled") << path;
      }
    }
  }
}

// A file whose decode walks the whole picture once per scan, as many times as a file may have
// scans, stops when told, in the middle of the scans: an abandoned preview costs nothing more.
TEST_F(JpegCancel, AFileOfManyScansStopsInTheMiddle) {
  const std::string path =
      Write("scans.jpg", testsupport::JpegWithRepeatedScans(4096, 4096, kMostJpegScans - 1));
  std::atomic<bool> cancel = false;
  std::thread stopper([&] {
    std::this_thread::sleep_for(50ms);  // the whole file takes seconds
    cancel = true;
  });
  TBitmap picture;
  try {
    LoadJpgPreview(picture, path, 600, 450, &cancel);
    ADD_FAILURE() << "read whole";
  } catch (const vcl::Exception& e) {
    EXPECT_STREQ(e.what(), "LoadFromJpgFile: Error: Cancelled");
  }
  stopper.join();
}

}  // namespace

// Work of another kind, as "Save map..." reads the folder: captures do not stop it (it would
// start again from the first file), but the end of the session does, and its thread is joined.
TEST(BackgroundTask, WorkNotPausedByCapturesGoesOnThroughAPauseAndStopsAtTheSessionsEnd) {
  std::atomic<int> runs = 0;
  std::atomic<bool> release = false, sawCancel = false;
  BackgroundTask<std::vector<std::string>> reading({}, false);
  reading.Start([&](const std::atomic<bool>& cancel) {
    ++runs;
    while (!release && !cancel) std::this_thread::sleep_for(1ms);
    sawCancel = cancel.load();
    return std::vector<std::string>{"a.jpg", "b.jpg"};
  });
  {
    const DecodePause pause;
    std::this_thread::sleep_for(20ms);
    EXPECT_FALSE(sawCancel);
  }
  release = true;
  ASSERT_TRUE(reading.Wait(5s));
  std::vector<std::string> names;
  ASSERT_TRUE(reading.Take(names));
  EXPECT_EQ(names, (std::vector<std::string>{"a.jpg", "b.jpg"}));
  EXPECT_EQ(runs, 1) << "never started again";

  release = false;
  reading.Start([&](const std::atomic<bool>& cancel) {
    while (!release && !cancel) std::this_thread::sleep_for(1ms);
    sawCancel = cancel.load();
    return std::vector<std::string>{};
  });
  EndBackgroundDecodes();  // returns once the thread is joined
  EXPECT_TRUE(sawCancel);
  EXPECT_FALSE(reading.Take(names));
}
