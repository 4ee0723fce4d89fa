#include "capture/MonitorGeometry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/PatternBitmap.h"

using Monitors::CropPlan;
using Monitors::MonitorInfo;
using Monitors::Rect;
using Monitors::Size;
using testsupport::PatternBitmap;
using vcl::TBitmap;
using vcl::TPixelFormat;

namespace {

// The crop must be the part r of a pattern bitmap of the given size, black outside it.
void ExpectCropOfPattern(const TBitmap& cropped, const Rect& r, Size source) {
  testsupport::ExpectCropOfPattern(cropped, r.left, r.top, r.right, r.bottom, source.width, source.height);
}

const std::string kPleaseForward =
    "\nPlease forward this error (and a description of your multimonitor setup) to support@glimpso.app";

// Desktop layouts: monitor rectangles in the system's order, the primary at (0, 0).
const std::vector<std::optional<Rect>> kOne = {Rect{0, 0, 1280, 1024}};
const std::vector<std::optional<Rect>> kSecondLeft = {Rect{0, 0, 1280, 1024}, Rect{-1280, 0, 0, 1024}};
const std::vector<std::optional<Rect>> kSecondAboveShorter = {Rect{0, 0, 1280, 1024}, Rect{0, -768, 1024, 0}};
// Primary at the bottom right, one monitor left of it, one above that one.
const std::vector<std::optional<Rect>> kThreeInAnL = {Rect{0, 0, 1920, 1080}, Rect{-1280, 0, 0, 1024},
                                                      Rect{-1280, -1024, 0, 0}};

struct CropCase {
  const char* what;
  std::vector<std::optional<Rect>> monitors;
  Size virtualScreen;
  Size bitmap;
  int item;
  std::vector<std::string> messages;
  std::optional<Rect> crop;
};

const CropCase kCropCases[] = {
    {"one monitor, entire desktop", kOne, {1280, 1024}, {1280, 1024}, 0, {}, std::nullopt},
    {"one monitor", kOne, {1280, 1024}, {1280, 1024}, 1, {}, Rect{0, 0, 1280, 1024}},
    {"second left: primary is the right half",
     kSecondLeft,
     {2560, 1024},
     {2560, 1024},
     1,
     {},
     Rect{1280, 0, 2560, 1024}},
    {"second left: other is the left half",
     kSecondLeft,
     {2560, 1024},
     {2560, 1024},
     2,
     {},
     Rect{0, 0, 1280, 1024}},
    {"second above and shorter: primary",
     kSecondAboveShorter,
     {1280, 1792},
     {1280, 1792},
     1,
     {},
     Rect{0, 768, 1280, 1792}},
    {"second above and shorter: second",
     kSecondAboveShorter,
     {1280, 1792},
     {1280, 1792},
     2,
     {},
     Rect{0, 0, 1024, 768}},
    {"L: primary", kThreeInAnL, {3200, 2104}, {3200, 2104}, 1, {}, Rect{1280, 1024, 3200, 2104}},
    {"L: left of primary", kThreeInAnL, {3200, 2104}, {3200, 2104}, 2, {}, Rect{0, 1024, 1280, 2048}},
    {"L: top left", kThreeInAnL, {3200, 2104}, {3200, 2104}, 3, {}, Rect{0, 0, 1280, 1024}},
    {"item beyond the monitors", kSecondLeft, {2560, 1024}, {2560, 1024}, 3, {}, std::nullopt},
    {"negative item", kSecondLeft, {2560, 1024}, {2560, 1024}, -1, {}, std::nullopt},
    {"no monitors", {}, {1280, 1024}, {1280, 1024}, 1, {}, std::nullopt},
    {"width matches only: crop reaches below the picture",
     kSecondLeft,
     {2560, 1024},
     {2560, 900},
     2,
     {},
     Rect{0, 0, 1280, 1024}},
    {"height matches only: crop reaches right of the picture",
     kSecondLeft,
     {2560, 1024},
     {2000, 1024},
     1,
     {},
     Rect{1280, 0, 2560, 1024}},
    {"neither dimension matches (a window's picture)",
     kSecondLeft,
     {2560, 1024},
     {640, 480},
     1,
     {},
     std::nullopt},
    {"neither matches, even with broken monitors",
     {std::nullopt},
     {2560, 1024},
     {640, 480},
     1,
     {},
     std::nullopt},
    {"unreadable monitor breaks the check",
     {Rect{0, 0, 1280, 1024}, std::nullopt},
     {2560, 1024},
     {2560, 1024},
     1,
     {"Error: Unable to get information for monitor #2",
      "Glimpso found a logical error in itself.\n\nMaxX is 1280, but it should be 2560\n" + kPleaseForward},
     std::nullopt},
    {"unreadable monitor inside the others: the readable one is cropped",
     {Rect{0, 0, 1280, 1024}, Rect{-1280, 0, 0, 1024}, std::nullopt},
     {2560, 1024},
     {2560, 1024},
     2,
     {"Error: Unable to get information for monitor #3"},
     Rect{0, 0, 1280, 1024}},
    {"unreadable monitor chosen: its empty rectangle is not cropped to",
     {Rect{0, 0, 1280, 1024}, Rect{-1280, 0, 0, 1024}, std::nullopt},
     {2560, 1024},
     {2560, 1024},
     3,
     {"Error: Unable to get information for monitor #3"},
     std::nullopt},
    {"every monitor unreadable",
     {std::nullopt, std::nullopt},
     {1280, 1024},
     {1280, 1024},
     1,
     {"Error: Unable to get information for monitor #1", "Error: Unable to get information for monitor #2",
      "Glimpso found a logical error in itself.\n\nMaxX is 0, but it should be 1280\nMaxY is 0, but it "
      "should be "
      "1024\n" +
          kPleaseForward},
     std::nullopt},
    {"arrangement changed: all four lines, in order",
     {Rect{100, 50, 1380, 1074}},
     {1280, 1024},
     {1280, 1024},
     1,
     {"Glimpso found a logical error in itself.\n\nMinX is 100, but it should be 0\nMinY is 50, but it "
      "should be "
      "0\nMaxX is 1380, but it should be 1280\nMaxY is 1074, but it should be 1024\n" +
      kPleaseForward},
     std::nullopt},
    {"virtual screen wider than the monitors",
     kSecondLeft,
     {2600, 1024},
     {2600, 1024},
     1,
     {"Glimpso found a logical error in itself.\n\nMaxX is 2560, but it should be 2600\n" + kPleaseForward},
     std::nullopt},
    {"extreme coordinates do not overflow",
     {Rect{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}},
     {1280, 1024},
     {1280, 1024},
     1,
     {"Glimpso found a logical error in itself.\n\nMaxX is 4294967295, but it should be 1280\nMaxY is "
      "4294967295, "
      "but it should be 1024\n" +
      kPleaseForward},
     std::nullopt},
};

TEST(CropToMonitor, PlansFromTheLayout) {
  for (const CropCase& c : kCropCases) {
    SCOPED_TRACE(c.what);
    const CropPlan plan = Monitors::PlanCrop(c.item, c.monitors, c.virtualScreen, c.bitmap);
    EXPECT_EQ(plan.messages, c.messages);
    EXPECT_EQ(plan.crop, c.crop);
  }
}

TEST(CropToMonitor, CropsThePlannedPartOfThePicture) {
  for (const CropCase& c : kCropCases) {
    if (!c.crop) continue;
    SCOPED_TRACE(c.what);
    TBitmap capture = PatternBitmap(c.bitmap.width, c.bitmap.height);
    Monitors::CropBitmap(capture, *Monitors::PlanCrop(c.item, c.monitors, c.virtualScreen, c.bitmap).crop);
    ExpectCropOfPattern(capture, *c.crop, c.bitmap);
  }
}

TEST(CropBitmap, KeepsThePixelFormatAndBlackensWhatLiesOutside) {
  const Rect rects[] = {
      {0, 0, 7, 5},    // all of it
      {2, 1, 5, 4},    // inside, odd width (padded rows)
      {4, 3, 10, 8},   // past the right and bottom edges
      {-3, -2, 2, 2},  // before the left and top edges
      {-2, -2, 9, 7},  // around the whole picture
      {8, 0, 12, 5},   // beside the picture: all black
      {0, 6, 7, 9},    // below the picture: all black
  };
  for (TPixelFormat format : {TPixelFormat::pf24bit, TPixelFormat::pf32bit})
    for (const Rect& r : rects) {
      SCOPED_TRACE(::testing::Message()
                   << "rect " << r.left << "," << r.top << "," << r.right << "," << r.bottom
                   << (format == TPixelFormat::pf24bit ? " 24-bit" : " 32-bit"));
      TBitmap b = PatternBitmap(7, 5, format);
      Monitors::CropBitmap(b, r);
      EXPECT_EQ(b.PixelFormat(), format);
      ExpectCropOfPattern(b, r, {7, 5});
    }
}

TEST(MonitorList, ItemsNameTheDesktopAndEachMonitor) {
  EXPECT_EQ(Monitors::ComboItems({1280, 1024}, {MonitorInfo{{0, 0, 1280, 1024}, true}}),
            (std::vector<std::string>{"Entire desktop, 1280x1024", "Monitor #1, 1280x1024 (primary)"}));
  EXPECT_EQ(Monitors::ComboItems({2560, 1024}, {MonitorInfo{{0, 0, 1280, 1024}, true},
                                                MonitorInfo{{-1280, 0, 0, 1024}, false}}),
            (std::vector<std::string>{"Entire desktop, 2560x1024", "Monitor #1, 1280x1024 (primary)",
                                      "Monitor #2, 1280x1024"}));
  EXPECT_EQ(Monitors::ComboItems({2304, 1024}, {std::nullopt, MonitorInfo{{-1280, 0, 0, 1024}, false},
                                                MonitorInfo{{0, 0, 1024, 768}, true}}),
            (std::vector<std::string>{"Entire desktop, 2304x1024", "Monitor #1", "Monitor #2, 1280x1024",
                                      "Monitor #3, 1024x768 (primary)"}));
  EXPECT_EQ(Monitors::ComboItems({0, 0}, {}), std::vector<std::string>{"Entire desktop, 0x0"});
}

TEST(MonitorList, SelectsTheStoredItemOnlyWhenItExists) {
  const struct {
    int stored, items, selected;
  } cases[] = {{0, 3, 0},   {1, 3, 1},  {2, 3, 2},         {3, 3, 0},
               {100, 3, 0}, {-1, 3, 0}, {INT32_MIN, 3, 0}, {1, 1, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(Monitors::SelectedItem(c.stored, c.items), c.selected) << c.stored << " of " << c.items;
}

TEST(MonitorList, TheChosenMonitorIsFollowedAcrossAChangeOfArrangement) {
  using Monitors::MonitorIdentity;
  using Monitors::Rect;
  const MonitorIdentity laptop{"\\\\.\\DISPLAY1", {0, 0, 1920, 1080}};
  const MonitorIdentity left{"\\\\.\\DISPLAY2", {-1280, 0, 0, 1024}};
  const MonitorIdentity right{"\\\\.\\DISPLAY3", {1920, 0, 3200, 1024}};
  MonitorIdentity laptopMoved = laptop;
  laptopMoved.bounds = {1280, 0, 3200, 1080};  // the monitor left of it made primary
  const MonitorIdentity renamedRight{"\\\\.\\DISPLAY9", right.bounds};
  const MonitorIdentity unnamedRight{"", right.bounds};
  using List = std::vector<std::optional<MonitorIdentity>>;
  const List docked{laptop, left, right};
  const struct {
    const char* what;
    int item;
    List before, after;
    int expected;
  } cases[] = {
      {"the entire desktop stays", 0, docked, {laptop}, 0},
      {"unchanged", 3, docked, docked, 3},
      {"enumerated in another order", 2, docked, {right, left, laptop}, 2},
      {"moved, found by its device", 1, {laptop, left}, {left, laptopMoved}, 2},
      {"renamed, found by its place", 3, docked, {laptop, renamedRight}, 2},
      {"unnamed, found by its place", 2, {laptop, unnamedRight}, {unnamedRight, laptop}, 1},
      {"unplugged", 2, docked, {laptop, right}, 0},
      {"an unreadable monitor now is skipped", 3, docked, {std::nullopt, right}, 2},
      {"one unreadable before cannot be followed", 2, {laptop, std::nullopt}, {laptop, left}, 0},
      {"an item beyond the list", 4, docked, docked, 0},
      {"a negative item", -1, docked, docked, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Monitors::ItemAfterMonitorChange(c.item, c.before, c.after), c.expected) << c.what;
}

}  // namespace
