// clipput: puts text or a picture on the clipboard for other processes, then exits.
// A peer for the end-to-end tests and the capture benchmark; run without arguments for usage.

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/Exception.h"
#include "clipput/ClipboardPut.h"
#include "clipput/ClipputOptions.h"
#include "common/CommandLine.h"
#include "vcl/Handles.h"
#include "vcl/Win32Error.h"

namespace {

// The clipboard owner: a message-only window that lives as long as clipput runs.
class OwnerWindow {
 public:
  OwnerWindow()
      : hwnd_(CreateWindowExA(0, "STATIC", "clipput", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleA(nullptr), nullptr)) {
    if (!hwnd_) throw vcl::Win32Error("CreateWindowEx");
  }
  ~OwnerWindow() { DestroyWindow(hwnd_); }
  OwnerWindow(const OwnerWindow&) = delete;
  OwnerWindow& operator=(const OwnerWindow&) = delete;
  HWND get() const { return hwnd_; }

 private:
  HWND hwnd_;
};

// Waits while answering the messages that other processes send the clipboard owner; a
// sleeping owner would hold up every reader of the clipboard.
void ServeMessagesFor(DWORD ms) {
  const ULONGLONG until = GetTickCount64() + ms;
  for (ULONGLONG now; (now = GetTickCount64()) < until;) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(until - now), QS_ALLINPUT);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
}

// The same until the event is set.
void ServeMessagesUntil(HANDLE event) {
  while (MsgWaitForMultipleObjects(1, &event, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
}

}  // namespace

int main(int argc, char** argv) {
  return tools::RunTool(argc, argv, kClipputUsage, [](const std::vector<std::string>& args) {
    const ClipputOptions options = ParseClipputOptions(args);
    const ClipboardData data = PrepareClipboardData(options);
    OwnerWindow owner;
    if (options.report) {
      LARGE_INTEGER frequency{};
      QueryPerformanceFrequency(&frequency);
      std::printf("frequency %lld\n", static_cast<long long>(frequency.QuadPart));
    }
    vcl::UniqueKernelHandle step;
    if (!options.stepEvent.empty()) {
      step.reset(OpenEventA(SYNCHRONIZE, FALSE, options.stepEvent.c_str()));
      if (!step) throw vcl::Win32Error("clipput: --step: OpenEvent '" + options.stepEvent + "'");
    }
    for (int n = 1; n <= options.repeat; ++n) {
      if (n > 1) ServeMessagesFor(static_cast<DWORD>(options.intervalMs));
      if (n > 1 && step) ServeMessagesUntil(step.get());
      PutOnClipboard(owner.get(), data, options.report ? stdout : nullptr, n);
    }
    if (options.holdMs > 0) {
      if (!OpenClipboard(owner.get())) throw vcl::Win32Error("clipput: --hold: OpenClipboard");
      ServeMessagesFor(static_cast<DWORD>(options.holdMs));
      if (options.swapWidth) {
        ClipputOptions swapped = options;
        swapped.width = options.swapWidth;
        swapped.height = options.swapHeight;
        PutOnOpenClipboard(PrepareClipboardData(swapped), options.report ? stdout : nullptr,
                           options.repeat + 1);
      }
      CloseClipboard();
    }
    return 0;
  });
}
