// The monitor list and crop on a desktop of several monitors. A Wine session's monitors are
// fixed when it starts, so scripts/multimonitor-tests.sh starts one session per layout and
// names the layout in GLIMPSO_MONITOR_LAYOUT; without it these tests are skipped.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "forms/MonitorGeometry.h"
#include "forms/Monitors.h"
#include "support/PatternBitmap.h"
#include "vcl/Canvas.h"
#include "vcl/Handles.h"

using testing_support::ExpectCropOfPattern;
using testing_support::PatternBitmap;
using vcl::TBitmap;

namespace {

struct MonitorCrop {
  int item;
  Monitors::Rect inCapture;  // the monitor's part of a picture of the virtual screen
};

struct Layout {
  const char* name;
  Monitors::Size virtualScreen;
  std::vector<std::string> items;
  std::vector<MonitorCrop> crops;
};

const Layout kLayouts[] = {
    // Xephyr -screen 1280x1024 -screen 1024x768 with Wine's PrimaryMonitor = 1: the primary is the
    // smaller screen, enumerated first; the other lies left of it at (-1280, 0).
    {"second-left",
     {2304, 1024},
     {"Entire desktop, 2304x1024", "Monitor #1, 1024x768 (primary)", "Monitor #2, 1280x1024"},
     {{1, {1280, 0, 2304, 768}}, {2, {0, 0, 1280, 1024}}}},
    // Xephyr -screen 1024x768 -screen 800x600: the second, shorter one right of the primary.
    {"second-right",
     {1824, 768},
     {"Entire desktop, 1824x768", "Monitor #1, 1024x768 (primary)", "Monitor #2, 800x600"},
     {{1, {0, 0, 1024, 768}}, {2, {1024, 0, 1824, 600}}}},
};

class MonitorLayout : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* name = std::getenv("GLIMPSO_MONITOR_LAYOUT");
    if (!name || !*name) GTEST_SKIP() << "GLIMPSO_MONITOR_LAYOUT not set: run scripts/multimonitor-tests.sh";
    for (const Layout& l : kLayouts)
      if (name == std::string(l.name)) layout_ = &l;
    ASSERT_NE(layout_, nullptr) << "unknown layout " << name;
  }

  std::vector<std::string> shown_;
  std::function<void(const std::string&)> Sink() {
    return [this](const std::string& m) { shown_.push_back(m); };
  }
  const Layout* layout_ = nullptr;
};

TEST_F(MonitorLayout, ListsTheMonitorsInTheSystemsOrder) {
  EXPECT_EQ(GetSystemMetrics(SM_CXVIRTUALSCREEN), layout_->virtualScreen.width);
  EXPECT_EQ(GetSystemMetrics(SM_CYVIRTUALSCREEN), layout_->virtualScreen.height);
  EXPECT_EQ(Monitors::MonitorComboItems(), layout_->items);
}

TEST_F(MonitorLayout, CropsAPictureOfTheVirtualScreenToEachMonitor) {
  const auto [w, h] = layout_->virtualScreen;
  for (const MonitorCrop& crop : layout_->crops) {
    SCOPED_TRACE(::testing::Message() << "monitor #" << crop.item);
    TBitmap capture = PatternBitmap(w, h);
    Monitors::CropToMonitor(capture, crop.item, Sink());
    EXPECT_TRUE(shown_.empty());
    const Monitors::Rect& r = crop.inCapture;
    ExpectCropOfPattern(capture, r.left, r.top, r.right, r.bottom, w, h);
  }
}

TEST_F(MonitorLayout, PictureOfOneWindowStaysWhole) {
  TBitmap capture = PatternBitmap(640, 480);
  Monitors::CropToMonitor(capture, 2, Sink());
  EXPECT_TRUE(shown_.empty());
  ExpectCropOfPattern(capture, 0, 0, 640, 480, 640, 480);
}

// A window of its own colour on each monitor; a picture of the virtual screen, taken the way
// PrintScreen takes it, cropped to a monitor shows that monitor's colour.
COLORREF MonitorColour(int n) {
  return RGB(40 * n, 200, 255 - 40 * n);
}

TEST_F(MonitorLayout, CropOfAScreenPictureShowsTheChosenMonitor) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "GlimpsoMonitorPaint";
  RegisterClassA(&wc);

  std::vector<HMONITOR> monitors;
  EnumDisplayMonitors(
      nullptr, nullptr,
      [](HMONITOR m, HDC, LPRECT, LPARAM list) {
        reinterpret_cast<std::vector<HMONITOR>*>(list)->push_back(m);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&monitors));
  ASSERT_EQ(monitors.size(), layout_->crops.size());

  std::vector<HWND> windows;
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetMonitorInfoA(monitors[i], &info));
    const RECT& r = info.rcMonitor;
    HWND window =
        CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, wc.lpszClassName, "", WS_POPUP, r.left, r.top,
                        r.right - r.left, r.bottom - r.top, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(window, nullptr);
    windows.push_back(window);
    ShowWindow(window, SW_SHOWNOACTIVATE);
  }
  const auto paint = [&] {
    for (std::size_t i = 0; i < windows.size(); ++i) {
      vcl::UniqueHandle<HGDIOBJ, vcl::GdiObjectTraits> brush(CreateSolidBrush(MonitorColour(int(i) + 1)));
      HDC dc = GetDC(windows[i]);
      RECT client;
      GetClientRect(windows[i], &client);
      FillRect(dc, &client, static_cast<HBRUSH>(brush.get()));
      ReleaseDC(windows[i], dc);
    }
    GdiFlush();
  };

  const auto [w, h] = layout_->virtualScreen;
  const auto takeScreen = [&] {
    TBitmap screen(w, h, vcl::TPixelFormat::pf32bit);
    vcl::ScreenDc screenDc;
    BitBlt(screen.Canvas().Handle(), 0, 0, w, h, screenDc.get(), GetSystemMetrics(SM_XVIRTUALSCREEN),
           GetSystemMetrics(SM_YVIRTUALSCREEN), SRCCOPY);
    GdiFlush();
    return screen;
  };
  const auto centreColour = [](const TBitmap& b) {
    const auto p = testing_support::PixelOf(b, b.Width() / 2, b.Height() / 2);
    return RGB(p.r, p.g, p.b);
  };

  // Windows reach the X server asynchronously: paint until the picture shows them.
  bool shown = false;
  for (int attempt = 0; attempt < 50 && !shown; ++attempt) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    paint();
    Sleep(50);
    TBitmap screen = takeScreen();
    shown = true;
    for (const MonitorCrop& crop : layout_->crops) {
      const Monitors::Rect& r = crop.inCapture;
      const auto p = testing_support::PixelOf(screen, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
      shown = shown && RGB(p.r, p.g, p.b) == MonitorColour(crop.item);
    }
  }
  ASSERT_TRUE(shown) << "the painted windows never showed in a picture of the screen";

  for (const MonitorCrop& crop : layout_->crops) {
    SCOPED_TRACE(::testing::Message() << "monitor #" << crop.item);
    TBitmap capture = takeScreen();
    Monitors::CropToMonitor(capture, crop.item, Sink());
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(capture.Width(), crop.inCapture.Width());
    EXPECT_EQ(capture.Height(), crop.inCapture.Height());
    EXPECT_EQ(centreColour(capture), MonitorColour(crop.item));
    const auto corner = testing_support::PixelOf(capture, 1, capture.Height() - 2);
    EXPECT_EQ(RGB(corner.r, corner.g, corner.b), MonitorColour(crop.item));
  }
  for (HWND window : windows) DestroyWindow(window);
}

}  // namespace
