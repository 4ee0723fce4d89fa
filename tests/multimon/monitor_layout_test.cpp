// The monitor list and crop on a desktop of several monitors. A Wine session's monitors are
// fixed when it starts, so scripts/multimonitor-tests.sh starts one session per layout and
// names the layout in GLIMPSO_MONITOR_LAYOUT; without it these tests are skipped.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "capture/MonitorGeometry.h"
#include "capture/Monitors.h"
#include "support/PatternBitmap.h"
#include "vcl/BitmapGdi.h"
#include "vcl/Handles.h"

using testsupport::ExpectCropOfPattern;
using testsupport::PatternBitmap;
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

// A window of its own colour in the middle of each monitor; a picture of the virtual screen,
// taken the way PrintScreen takes it and cropped to a monitor, shows that monitor's window
// exactly where the window lies on the monitor.
COLORREF MonitorColour(int n) {
  return RGB(40 * n, 200, 255 - 40 * n);
}

struct WindowTraits {
  static HWND Invalid() { return nullptr; }
  static void Close(HWND h) { DestroyWindow(h); }
};
using UniqueWindow = vcl::UniqueHandle<HWND, WindowTraits>;

COLORREF ColourAt(const TBitmap& b, int x, int y) {
  const testsupport::Pixel p = testsupport::PixelOf(b, x, y);
  return RGB(p.r, p.g, p.b);
}

TEST_F(MonitorLayout, CropOfAScreenPictureShowsTheChosenMonitor) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "GlimpsoMonitorPaint";
  RegisterClassA(&wc);

  // Quarter-size margins keep the windows off the monitors' edges: Wine hands windows that fill
  // a monitor to the window manager, and there is none here to answer.
  struct Painted {
    UniqueWindow window;
    Monitors::Rect onMonitor;  // the window's rectangle relative to its monitor
  };
  std::vector<Painted> painted;
  for (const MonitorCrop& crop : layout_->crops) {
    const int w = crop.inCapture.right - crop.inCapture.left, h = crop.inCapture.bottom - crop.inCapture.top;
    const Monitors::Rect onMonitor{w / 4, h / 4, w - w / 4, h - h / 4};
    // The monitor's desktop position: its place in the picture less the virtual screen's origin.
    const int left = crop.inCapture.left + GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = crop.inCapture.top + GetSystemMetrics(SM_YVIRTUALSCREEN);
    UniqueWindow window(CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, wc.lpszClassName,
                                        "", WS_POPUP, left + onMonitor.left, top + onMonitor.top,
                                        onMonitor.right - onMonitor.left, onMonitor.bottom - onMonitor.top,
                                        nullptr, nullptr, wc.hInstance, nullptr));
    ASSERT_TRUE(window);
    ShowWindow(window.get(), SW_SHOWNOACTIVATE);
    painted.push_back({std::move(window), onMonitor});
  }

  const auto [w, h] = layout_->virtualScreen;
  const auto takeScreen = [&] {
    vcl::ScreenDc screenDc;
    vcl::UniqueBitmap copy(CreateCompatibleBitmap(screenDc.get(), w, h));
    vcl::UniqueDc copyDc(CreateCompatibleDC(screenDc.get()));
    {
      vcl::SelectGuard select(copyDc.get(), copy.get());
      BitBlt(copyDc.get(), 0, 0, w, h, screenDc.get(), GetSystemMetrics(SM_XVIRTUALSCREEN),
             GetSystemMetrics(SM_YVIRTUALSCREEN), SRCCOPY);
    }
    TBitmap screen = vcl::CopyBitmapPixels(copy.get());
    screen.SetPixelFormat(vcl::TPixelFormat::pf32bit);
    return screen;
  };
  // Windows reach the X server asynchronously: paint until a picture shows them all.
  TBitmap screen;
  bool shown = false;
  for (int attempt = 0; attempt < 40 && !shown; ++attempt) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    for (std::size_t i = 0; i < painted.size(); ++i) {
      vcl::UniqueHandle<HGDIOBJ, vcl::GdiObjectTraits> brush(
          CreateSolidBrush(MonitorColour(layout_->crops[i].item)));
      HDC dc = GetDC(painted[i].window.get());
      RECT client;
      GetClientRect(painted[i].window.get(), &client);
      FillRect(dc, &client, static_cast<HBRUSH>(brush.get()));
      ReleaseDC(painted[i].window.get(), dc);
    }
    GdiFlush();
    Sleep(50);
    screen = takeScreen();
    // The corners too: under load a window can reach the screen in parts.
    shown = true;
    for (std::size_t i = 0; i < layout_->crops.size(); ++i) {
      const Monitors::Rect& r = layout_->crops[i].inCapture;
      const Monitors::Rect& window = painted[i].onMonitor;
      const COLORREF colour = MonitorColour(layout_->crops[i].item);
      shown = shown && ColourAt(screen, (r.left + r.right) / 2, (r.top + r.bottom) / 2) == colour &&
              ColourAt(screen, r.left + window.left, r.top + window.top) == colour &&
              ColourAt(screen, r.left + window.right - 1, r.top + window.bottom - 1) == colour;
    }
  }
  ASSERT_TRUE(shown) << "the painted windows never showed in a picture of the screen";

  for (std::size_t i = 0; i < layout_->crops.size(); ++i) {
    const MonitorCrop& crop = layout_->crops[i];
    SCOPED_TRACE(::testing::Message() << "monitor #" << crop.item);
    TBitmap capture;
    capture.Assign(screen);
    Monitors::CropToMonitor(capture, crop.item, Sink());
    EXPECT_TRUE(shown_.empty());
    ASSERT_EQ(capture.Width(), crop.inCapture.Width());
    ASSERT_EQ(capture.Height(), crop.inCapture.Height());
    const Monitors::Rect& window = painted[i].onMonitor;
    const COLORREF colour = MonitorColour(crop.item);
    EXPECT_EQ(ColourAt(capture, window.left, window.top), colour);
    EXPECT_EQ(ColourAt(capture, window.right - 1, window.bottom - 1), colour);
    EXPECT_NE(ColourAt(capture, window.left - 1, window.top - 1), colour);
    EXPECT_NE(ColourAt(capture, window.right, window.bottom), colour);
  }
}

}  // namespace
