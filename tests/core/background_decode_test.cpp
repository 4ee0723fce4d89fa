#include "imaging/BackgroundDecode.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "background/DecodeBudget.h"
#include "background/WorkerPool.h"
#include "base/Exception.h"
#include "imaging/JpegReadLimits.h"
#include "imaging/Jpegvclglue.h"
#include "imaging/ShrinkToFit.h"
#include "pictures/HostileJpeg.h"
#include "support/PatternBitmap.h"

using namespace std::chrono_literals;
using vcl::TBitmap;
namespace fs = std::filesystem;

namespace {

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

// Decodes together never hold more than their budget: a reservation that does not fit waits
// for the others to give theirs back, and gives up when its flag is set.
TEST(DecodeBudget, AReservationWaitsUntilItFitsOrIsCancelled) {
  DecodeBudget budget(100);
  DecodeBudget::Reservation first;
  ASSERT_TRUE(budget.Reserve(60, nullptr, first));
  std::atomic<bool> reserved = false;
  std::thread second([&] {
    DecodeBudget::Reservation mine;
    reserved = budget.Reserve(60, nullptr, mine);
    EXPECT_EQ(budget.Held(), 60u);
  });
  std::this_thread::sleep_for(30ms);
  EXPECT_FALSE(reserved) << "60 + 60 does not fit in 100";
  first = DecodeBudget::Reservation();  // given back
  second.join();
  EXPECT_TRUE(reserved);
  EXPECT_EQ(budget.Held(), 0u);

  DecodeBudget::Reservation whole;
  ASSERT_TRUE(budget.Reserve(500, nullptr, whole)) << "more than the budget takes it whole";
  std::atomic<bool> cancel = false;
  std::thread cancelled([&] {
    DecodeBudget::Reservation mine;
    EXPECT_FALSE(budget.Reserve(1, &cancel, mine));
  });
  std::this_thread::sleep_for(20ms);
  cancel = true;
  cancelled.join();
  EXPECT_EQ(budget.Held(), 100u);
}

// A decode in the background reserves its cost before it allocates: while the budget is taken
// it waits, a set flag ends the wait with the decode's own "Cancelled", and once the budget is
// given back it reads the picture and returns what it held.
TEST_F(JpegCancel, ADecodeWaitsForTheSharedBudget) {
  TBitmap pattern = testsupport::PatternBitmap(64, 48);
  const std::string path = (folder_ / "small.jpg").string();
  SaveToJpgFile(pattern, path, 90);
  DecodeBudget budget(1 << 20);
  DecodeBudget::Reservation other;
  ASSERT_TRUE(budget.Reserve(1 << 20, nullptr, other));

  std::atomic<bool> cancel = false;
  std::thread stopper([&] {
    std::this_thread::sleep_for(30ms);
    cancel = true;
  });
  TBitmap picture;
  try {
    LoadFromJpgFile(picture, path, JpegReadOptions{nullptr, &cancel, &budget});
    ADD_FAILURE() << "read while the budget was taken";
  } catch (const vcl::Exception& e) {
    EXPECT_STREQ(e.what(), "LoadFromJpgFile: Error: Cancelled");
  }
  stopper.join();

  cancel = false;
  std::thread giver([&] {
    std::this_thread::sleep_for(30ms);
    other = DecodeBudget::Reservation();
  });
  LoadFromJpgFile(picture, path, JpegReadOptions{nullptr, &cancel, &budget});
  giver.join();
  EXPECT_EQ(picture.Width(), 64);
  EXPECT_EQ(budget.Held(), 0u);
}

}  // namespace
