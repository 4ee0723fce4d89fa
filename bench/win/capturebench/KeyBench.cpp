#include "capturebench/KeyBench.h"

#include <windows.h>

#include <cstdio>
#include <vector>

#include "base/Exception.h"
#include "capture/ScreenGrab.h"
#include "capturebench/BenchClock.h"
#include "capturebench/SnapFileWait.h"
#include "capturebench/TempFolder.h"
#include "imaging/Jpegvclglue.h"
#include "vcl/Handles.h"

namespace {

using bench::Median;
using bench::Stopwatch;

constexpr int kQuality = 90;
constexpr DWORD kFileTimeoutMs = 60000;

RECT ScreenRect() {
  const int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  return {left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN), top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

void PressCaptureKey() {
  INPUT keys[6]{};
  const WORD order[] = {VK_CONTROL, VK_SHIFT, VK_F12, VK_F12, VK_SHIFT, VK_CONTROL};
  for (int i = 0; i < 6; ++i) {
    keys[i].type = INPUT_KEYBOARD;
    keys[i].ki.wVk = order[i];
    keys[i].ki.dwFlags = i >= 3 ? KEYEVENTF_KEYUP : 0;
  }
  if (SendInput(6, keys, sizeof(INPUT)) != 6) throw vcl::Exception("SendInput failed");
}

// A picture of the screen as PrintScreen would put it: a compatible bitmap.
vcl::UniqueBitmap ScreenBitmap() {
  const RECT r = ScreenRect();
  vcl::ScreenDc screen;
  vcl::UniqueBitmap picture(CreateCompatibleBitmap(screen.get(), r.right - r.left, r.bottom - r.top));
  vcl::UniqueDc dc(CreateCompatibleDC(screen.get()));
  vcl::SelectGuard select(dc.get(), picture.get());
  BitBlt(dc.get(), 0, 0, r.right - r.left, r.bottom - r.top, screen.get(), r.left, r.top,
         SRCCOPY | CAPTUREBLT);
  return picture;
}

class KeyBench {
 public:
  ~KeyBench() {
    if (quiet_) std::fclose(quiet_);
  }
  KeyBench(const KeyBench&) = delete;
  KeyBench& operator=(const KeyBench&) = delete;
  explicit KeyBench(const std::string& folder) : folder_(folder) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"CaptureBenchClipboardOwner";
    RegisterClassW(&wc);
    owner_.reset(CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance,
                                 nullptr));
  }

  // From the key to the next complete file.
  double KeyRound() {
    const Stopwatch watch;
    PressCaptureKey();
    WaitForNextFile();
    return Settled(watch.ElapsedMs());
  }

  // From SetClipboardData of a picture of the screen to the next complete file.
  double ClipboardRound() {
    vcl::UniqueBitmap picture = ScreenBitmap();
    if (!OpenClipboard(owner_.get())) throw vcl::Exception("OpenClipboard failed");
    EmptyClipboard();
    const Stopwatch watch;
    const bool put = SetClipboardData(CF_BITMAP, picture.get()) != nullptr;
    CloseClipboard();
    if (!put) throw vcl::Exception("SetClipboardData failed");
    picture.release();
    WaitForNextFile();
    return Settled(watch.ElapsedMs());
  }

  // What the key cannot do without: the grab of the screen and its JPEG file.
  double BareRound() {
    const Stopwatch watch;
    vcl::TBitmap picture = GrabScreen(ScreenRect());
    const std::string name = scratch_.Path() + "bare-" + std::to_string(++bareFiles_) + ".jpg";
    if (!SaveToJpgFile(picture, name, kQuality, FileCreation::New)) throw vcl::Exception("exists: " + name);
    const double ms = watch.ElapsedMs();
    DeleteFileA(name.c_str());
    return ms;
  }

 private:
  void WaitForNextFile() {
    if (!WaitForCompleteJpegs(folder_, ++files_, kFileTimeoutMs, quiet_))
      throw vcl::Exception("no complete JPEG file " + std::to_string(files_) + " in " + folder_);
  }
  // Glimpso shows the capture and gets idle again, untimed.
  static double Settled(double ms) {
    Sleep(400);
    return ms;
  }

  std::string folder_;
  TempFolder scratch_{"capturebench-key"};
  vcl::UniqueWindow owner_;
  int files_ = 0;
  int bareFiles_ = 0;
  std::FILE* quiet_ = std::fopen("NUL", "w");  // the waiting's progress lines are not wanted here
};

}  // namespace

void RunKeyBench(const std::string& folder, int repetitions) {
  const RECT screen = ScreenRect();
  KeyBench bench(folder);
  // The first of each is not timed: the first large picture costs a process more.
  bench.KeyRound();
  bench.ClipboardRound();
  bench.BareRound();
  std::vector<double> key, clipboard, bare;
  for (int i = 0; i < repetitions; ++i) {
    for (int round = 0; round < 3; ++round) {
      switch ((round + i) % 3) {
        case 0:
          key.push_back(bench.KeyRound());
          break;
        case 1:
          clipboard.push_back(bench.ClipboardRound());
          break;
        default:
          bare.push_back(bench.BareRound());
          break;
      }
    }
  }
  const double keyMs = Median(key), clipboardMs = Median(clipboard), bareMs = Median(bare);
  std::printf("Capture key %ldx%ld, %d repetitions (medians; quality %d, full size)\n",
              screen.right - screen.left, screen.bottom - screen.top, repetitions, kQuality);
  std::printf("  %-52s %8.1f ms\n", "capture key: SendInput to the complete file", keyMs);
  std::printf("  %-52s %8.1f ms\n", "clipboard: SetClipboardData to the complete file", clipboardMs);
  std::printf("  %-52s %8.1f ms\n", "bare BitBlt of the screen + SaveToJpgFile", bareMs);
  std::printf("  key / bare grab and encode   %5.2f   (target <= 1.30)\n", keyMs / bareMs);
  std::printf("  key / clipboard              %5.2f\n", keyMs / clipboardMs);
}
