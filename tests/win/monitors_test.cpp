// The monitor list and crop on the test display: one 1280x1024 monitor (the default Xvfb
// screen of the Wine session). Layouts with more monitors: tests/multimon.
#include "capture/Monitors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "capture/MonitorGeometry.h"
#include "support/PatternBitmap.h"

using testsupport::ExpectCropOfPattern;
using testsupport::PatternBitmap;
using vcl::TBitmap;
using vcl::TPixelFormat;

namespace {

struct MessageLog {
  std::vector<std::string> shown;
  std::function<void(const std::string&)> Sink() {
    return [this](const std::string& m) { shown.push_back(m); };
  }
};

TEST(MonitorsOnOneScreen, ListTheDesktopAndThePrimaryMonitor) {
  const std::vector<std::string> items = Monitors::MonitorComboItems();
  EXPECT_EQ(items,
            (std::vector<std::string>{"Entire desktop, 1280x1024", "Monitor #1, 1280x1024 (primary)"}));
  EXPECT_EQ(Monitors::SelectedItem(1, static_cast<int>(items.size())), 1);
  EXPECT_EQ(Monitors::SelectedItem(3, static_cast<int>(items.size())), 0);
}

TEST(MonitorsOnOneScreen, ReadingTheMonitorsAgainKeepsTheChoice) {
  const std::vector<std::string> items = Monitors::MonitorComboItems();
  for (int item : {0, 1}) EXPECT_EQ(Monitors::RereadMonitors(item), item);
  EXPECT_EQ(Monitors::RereadMonitors(2), 0);
  EXPECT_EQ(Monitors::MonitorComboItems(), items);
  TBitmap capture = PatternBitmap(1280, 1024);
  MessageLog log;
  Monitors::CropToMonitor(capture, 1, log.Sink());
  EXPECT_TRUE(log.shown.empty()) << "the crop reads the new list";
}

TEST(MonitorsOnOneScreen, CropToTheOnlyMonitorKeepsTheWholePicture) {
  for (TPixelFormat format : {TPixelFormat::pf24bit, TPixelFormat::pf32bit}) {
    TBitmap capture = PatternBitmap(1280, 1024, format);
    MessageLog log;
    Monitors::CropToMonitor(capture, 1, log.Sink());
    EXPECT_TRUE(log.shown.empty());
    EXPECT_EQ(capture.PixelFormat(), format);
    ExpectCropOfPattern(capture, 0, 0, 1280, 1024, 1280, 1024);
  }
}

TEST(MonitorsOnOneScreen, PicturesThatAreNotCroppedStayAsTheyAre) {
  const struct {
    const char* what;
    int width, height, item;
  } cases[] = {
      {"entire desktop", 1280, 1024, 0},
      {"a window's picture", 640, 480, 1},
      {"an item beyond the monitors", 1280, 1024, 2},
      {"a negative item", 1280, 1024, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TBitmap capture = PatternBitmap(c.width, c.height);
    const std::uint8_t* pixels = capture.ScanLine(0);
    MessageLog log;
    Monitors::CropToMonitor(capture, c.item, log.Sink());
    EXPECT_TRUE(log.shown.empty());
    EXPECT_EQ(capture.ScanLine(0), pixels);  // the very same picture, not a copy
    ExpectCropOfPattern(capture, 0, 0, c.width, c.height, c.width, c.height);
  }
}

TEST(MonitorsOnOneScreen, PictureMatchingInOneDimensionIsCroppedWithBlackBeyondIt) {
  TBitmap capture = PatternBitmap(1280, 800);
  MessageLog log;
  Monitors::CropToMonitor(capture, 1, log.Sink());
  EXPECT_TRUE(log.shown.empty());
  ExpectCropOfPattern(capture, 0, 0, 1280, 1024, 1280, 800);
}

}  // namespace
