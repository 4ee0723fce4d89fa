// The actual-size viewer with real windows and files.
#include "forms/ImgViewerForm.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "base/Exception.h"
#include "imaging/JpegReadLimits.h"
#include "imaging/Jpegvclglue.h"
#include "pictures/HostileJpeg.h"
#include "support/PatternBitmap.h"

namespace {

RECT WindowRect(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r;
}

SIZE ClientSize(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  return {r.right, r.bottom};
}

// The child's top-left corner in its parent's client area.
POINT ChildOrigin(HWND child) {
  RECT r = WindowRect(child);
  POINT p{r.left, r.top};
  ScreenToClient(GetParent(child), &p);
  return p;
}

void PumpMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// A click of the real mouse at a point of the screen, then messages until the window hides or
// a second has passed.
void ClickAt(POINT screen, HWND waitFor) {
  SetCursorPos(screen.x, screen.y);
  INPUT inputs[2]{};
  inputs[0].type = inputs[1].type = INPUT_MOUSE;
  inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, inputs, sizeof(INPUT));
  for (int i = 0; i < 100 && IsWindowVisible(waitFor); ++i) {
    PumpMessages();
    Sleep(10);
  }
}

class ImgViewerTest : public testing::Test {
 protected:
  void SetUp() override {
    char temp[MAX_PATH];
    GetTempPathA(MAX_PATH, temp);
    folder_ = std::string(temp) + "glimpso-viewer-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder_.c_str(), nullptr);
    // Hidden: only its rectangle counts, and under Wine every window taken off the screen costs time.
    anchor_ = CreateWindowExW(0, L"STATIC", L"anchor", WS_POPUP, 300, 200, 600, 500, nullptr, nullptr,
                              nullptr, nullptr);
    ASSERT_TRUE(anchor_);
  }
  void TearDown() override {
    DestroyWindow(anchor_);
    for (const std::string& file : files_) DeleteFileA(file.c_str());
    RemoveDirectoryA(folder_.c_str());
  }

  std::string Picture(int width, int height) {
    const std::string path =
        folder_ + "\\snap-" + std::to_string(width) + "x" + std::to_string(height) + ".jpg";
    vcl::TBitmap bitmap = testsupport::PatternBitmap(width, height);
    SaveToJpgFile(bitmap, path, 90);
    files_.push_back(path);
    return path;
  }

  // Opens the file and, once its decode has ended, does what the decode's notice does: shows the
  // picture or raises the error.
  void Show(const std::string& path) {
    viewer_.ShowFile(path, anchor_);
    ASSERT_TRUE(viewer_.Decoding().Wait(std::chrono::seconds(30))) << path;
    viewer_.PictureDecoded();
  }

  TImgViewer viewer_;
  HWND anchor_ = nullptr;
  std::string folder_;
  std::vector<std::string> files_;
};

TEST_F(ImgViewerTest, StartsHiddenWithItsDesignCaptionAndNoMinimiseOrMaximiseBox) {
  EXPECT_FALSE(IsWindowVisible(viewer_.Handle()));
  EXPECT_EQ(viewer_.Caption(), "Actual size image - click to close");
  const LONG_PTR style = GetWindowLongPtrW(viewer_.Handle(), GWL_STYLE);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
}

TEST_F(ImgViewerTest, SmallPictureAtActualSizeCentredOverTheWindowGiven) {
  const std::string path = Picture(200, 150);
  Show(path);

  EXPECT_TRUE(IsWindowVisible(viewer_.Handle()));
  EXPECT_EQ(viewer_.Caption(), "Actual size image - " + path + " (click to close)");
  const SIZE client = ClientSize(viewer_.Handle());
  EXPECT_EQ(client.cx, 200);
  EXPECT_EQ(client.cy, 150);
  EXPECT_FALSE(GetWindowLongPtrW(viewer_.Handle(), GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL));
  const RECT r = WindowRect(viewer_.Handle());
  EXPECT_NEAR((r.left + r.right) / 2, 300 + 600 / 2, 1);
  EXPECT_NEAR((r.top + r.bottom) / 2, 200 + 500 / 2, 1);
  const vcl::TBitmap& shown = viewer_.Img.Picture();
  ASSERT_EQ(shown.Width(), 200);
  EXPECT_NEAR(testsupport::PixelOf(shown, 120, 90).r, testsupport::PatternAt(120, 90).r, 24);
}

TEST_F(ImgViewerTest, CentringAboveOrLeftOfTheScreenStartsAtZero) {
  SetWindowPos(anchor_, nullptr, -500, -400, 200, 100, SWP_NOZORDER);
  Show(Picture(200, 150));
  const RECT r = WindowRect(viewer_.Handle());
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
}

TEST_F(ImgViewerTest, ReopensWhereItWasLeftSizedToTheNewPicture) {
  Show(Picture(200, 150));
  SetWindowPos(viewer_.Handle(), nullptr, 50, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  viewer_.Close();
  EXPECT_FALSE(IsWindowVisible(viewer_.Handle()));

  Show(Picture(300, 100));
  const RECT r = WindowRect(viewer_.Handle());
  EXPECT_EQ(r.left, 50);
  EXPECT_EQ(r.top, 60);
  const SIZE client = ClientSize(viewer_.Handle());
  EXPECT_EQ(client.cx, 300);
  EXPECT_EQ(client.cy, 100);

  Show(Picture(220, 120));  // while visible: replaced in place
  EXPECT_EQ(WindowRect(viewer_.Handle()).left, 50);
  EXPECT_EQ(ClientSize(viewer_.Handle()).cx, 220);
}

TEST_F(ImgViewerTest, PictureLargerThanTheWorkAreaScrollsAtActualSize) {
  Show(Picture(2000, 1500));
  const HWND window = viewer_.Handle();
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const RECT r = WindowRect(window);
  EXPECT_GE(r.left, work.left);
  EXPECT_GE(r.top, work.top);
  EXPECT_LE(r.right, work.right);
  EXPECT_LE(r.bottom, work.bottom);
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  EXPECT_TRUE(style & WS_HSCROLL);
  EXPECT_TRUE(style & WS_VSCROLL);
  const RECT img = WindowRect(viewer_.Img.Handle());
  EXPECT_EQ(img.right - img.left, 2000);  // never scaled
  EXPECT_EQ(img.bottom - img.top, 1500);

  const SIZE view = ClientSize(window);
  SendMessageW(window, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(ChildOrigin(viewer_.Img.Handle()).y, -40);
  SendMessageW(window, WM_HSCROLL, SB_PAGERIGHT, 0);
  EXPECT_EQ(ChildOrigin(viewer_.Img.Handle()).x,
            -std::min<int>(view.cx, 2000 - view.cx));  // a page, or to the end
  SendMessageW(window, WM_VSCROLL, SB_BOTTOM, 0);
  SendMessageW(window, WM_HSCROLL, SB_RIGHT, 0);
  EXPECT_EQ(ChildOrigin(viewer_.Img.Handle()).y, view.cy - 1500);  // the last row at the bottom
  EXPECT_EQ(ChildOrigin(viewer_.Img.Handle()).x, view.cx - 2000);
  EXPECT_EQ(GetScrollPos(window, SB_VERT), 1500 - view.cy);

  SendMessageW(window, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);  // one notch up
  EXPECT_GT(ChildOrigin(viewer_.Img.Handle()).y, view.cy - 1500);
  SendMessageW(window, WM_VSCROLL, SB_TOP, 0);
  SendMessageW(window, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);  // nothing above the top
  EXPECT_EQ(ChildOrigin(viewer_.Img.Handle()).y, 0);

  // The keyboard: a line to the right, the last row with End, back to the top left with Home.
  SendMessageW(window, WM_HSCROLL, SB_LEFT, 0);
  SendMessageW(window, WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(ChildOrigin(viewer_.Img.Handle()).x, -40);
  SendMessageW(window, WM_KEYDOWN, VK_END, 0);
  EXPECT_EQ(ChildOrigin(viewer_.Img.Handle()).y, view.cy - 1500);
  EXPECT_EQ(ChildOrigin(viewer_.Img.Handle()).x, -40);
  SendMessageW(window, WM_KEYDOWN, VK_HOME, 0);
  EXPECT_EQ(ChildOrigin(viewer_.Img.Handle()).x, 0);
  EXPECT_EQ(ChildOrigin(viewer_.Img.Handle()).y, 0);

  Show(Picture(200, 150));  // a small one afterwards: no bars, no offset
  EXPECT_FALSE(GetWindowLongPtrW(window, GWL_STYLE) & (WS_HSCROLL | WS_VSCROLL));
  EXPECT_EQ(ChildOrigin(viewer_.Img.Handle()).x, 0);
  EXPECT_EQ(ChildOrigin(viewer_.Img.Handle()).y, 0);
  EXPECT_EQ(ClientSize(window).cx, 200);
}

// Windows suggests a window scaled to the new DPI; the picture stays at one screen pixel per
// picture pixel, fitted to the work area, scrolled where it was, with the scroll range right.
TEST_F(ImgViewerTest, AMonitorOfAnotherDpiKeepsActualSizeAndTheScrollRange) {
  for (const SIZE picture : {SIZE{200, 150}, SIZE{2000, 1500}}) {
    Show(Picture(picture.cx, picture.cy));
    const HWND window = viewer_.Handle();
    const bool scrolls = picture.cx > 1000;
    if (scrolls) SendMessageW(window, WM_VSCROLL, SB_LINEDOWN, 0);
    const SIZE view = ClientSize(window);
    const RECT r = WindowRect(window);
    const int dpi = viewer_.Dpi() * 3 / 2;
    const RECT suggested{r.left, r.top, r.left + (r.right - r.left) * 3 / 2,
                         r.top + (r.bottom - r.top) * 3 / 2};
    SendMessageW(window, 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&suggested));

    const SIZE after = ClientSize(window);
    EXPECT_EQ(after.cx, view.cx) << picture.cx;
    EXPECT_EQ(after.cy, view.cy) << picture.cx;
    const RECT img = WindowRect(viewer_.Img.Handle());
    EXPECT_EQ(img.right - img.left, picture.cx);
    EXPECT_EQ(img.bottom - img.top, picture.cy);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const RECT now = WindowRect(window);
    EXPECT_LE(now.right, work.right);
    EXPECT_LE(now.bottom, work.bottom);
    if (!scrolls) continue;
    EXPECT_EQ(ChildOrigin(viewer_.Img.Handle()).y, -40);
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(window, SB_VERT, &info);
    EXPECT_EQ(info.nMax, picture.cy - 1);
    EXPECT_EQ(static_cast<int>(info.nPage), after.cy);
    EXPECT_EQ(info.nPos, 40);
  }
}

TEST_F(ImgViewerTest, UnreadableFileRaisesTheReadersErrorAndLeavesTheWindowAsItWas) {
  const std::string good = Picture(200, 150);
  const std::string text = folder_ + "\\text.jpg";
  files_.push_back(text);
  std::FILE* file = std::fopen(text.c_str(), "wb");
  std::fputs("not a picture", file);
  std::fclose(file);
  const std::string missing = folder_ + "\\missing.jpg";

  EXPECT_THROW(Show(missing), vcl::Exception);
  EXPECT_FALSE(IsWindowVisible(viewer_.Handle()));  // never shown for a bad file

  Show(good);
  const std::string caption = viewer_.Caption();
  const RECT before = WindowRect(viewer_.Handle());
  struct Case {
    std::string path, message;
  } cases[] = {
      {missing, "LoadFromJpgFile: Cant open file '" + missing + "'"},
      {text, "LoadFromJpgFile: Error: Not a JPEG file"},
  };
  for (const Case& c : cases) {
    try {
      Show(c.path);
      ADD_FAILURE() << "no error for " << c.path;
    } catch (const vcl::Exception& e) {
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
    EXPECT_TRUE(IsWindowVisible(viewer_.Handle()));
    EXPECT_EQ(viewer_.Caption(), caption);
    const RECT after = WindowRect(viewer_.Handle());
    EXPECT_TRUE(EqualRect(&before, &after));
    EXPECT_EQ(viewer_.Img.Picture().Width(), 200);
  }
}

// A file whose decode takes seconds: the viewer answers at once, keeps the picture it shows,
// and gives the decode up for a newer file or when it is closed.
TEST_F(ImgViewerTest, ANewerFileOrClosingAbandonsADecodeThatTakesLong) {
  const std::string slow = folder_ + "\\scans.jpg";
  files_.push_back(slow);
  std::ofstream(slow, std::ios::binary) << testsupport::JpegWithRepeatedScans(8192, 8192, kMostJpegScans - 1);
  Show(Picture(200, 150));

  viewer_.ShowFile(slow, anchor_);
  EXPECT_TRUE(viewer_.Decoding().Busy());
  PumpMessages();
  EXPECT_TRUE(IsWindowVisible(viewer_.Handle()));
  EXPECT_EQ(viewer_.Img.Picture().Width(), 200) << "the previous picture until the new one is in";
  viewer_.Close();
  EXPECT_FALSE(viewer_.Decoding().Busy());

  viewer_.ShowFile(slow, anchor_);
  Show(Picture(300, 100));
  EXPECT_EQ(viewer_.Img.Picture().Width(), 300);
  EXPECT_TRUE(IsWindowVisible(viewer_.Handle()));
  EXPECT_FALSE(viewer_.Decoding().Busy());
}

TEST_F(ImgViewerTest, AClickOnThePictureOrTheWindowHidesIt) {
  Show(Picture(200, 150));
  PumpMessages();
  // A release whose press was elsewhere (the double click that opened the viewer) is no click.
  SendMessageW(viewer_.Img.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
  SendMessageW(viewer_.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
  EXPECT_TRUE(IsWindowVisible(viewer_.Handle()));

  RECT img = WindowRect(viewer_.Img.Handle());
  ClickAt({(img.left + img.right) / 2, (img.top + img.bottom) / 2}, viewer_.Handle());
  EXPECT_FALSE(IsWindowVisible(viewer_.Handle()));
  EXPECT_EQ(viewer_.Img.Picture().Width(), 200);  // stays loaded until the next file

  // A picture narrower than the smallest window leaves some of the window beside it.
  Show(Picture(24, 16));
  PumpMessages();
  RECT client{};
  GetClientRect(viewer_.Handle(), &client);
  ASSERT_GT(client.right, 40);
  POINT beside{client.right - 5, 8};
  ClientToScreen(viewer_.Handle(), &beside);
  ClickAt(beside, viewer_.Handle());
  EXPECT_FALSE(IsWindowVisible(viewer_.Handle()));
}

}  // namespace
