// clipput: puts text or a picture on the clipboard for other processes, then exits.
// A peer for the end-to-end tests and the capture benchmark; run without arguments for usage.

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "clipput/ClipboardPut.h"
#include "clipput/ClipputOptions.h"
#include "vcl/Exception.h"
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

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    std::fputs(kClipputUsage, stderr);
    return 2;
  }
  try {
    const ClipputOptions options = ParseClipputOptions(args);
    const ClipboardData data = PrepareClipboardData(options);
    OwnerWindow owner;
    for (int n = 1; n <= options.repeat; ++n) {
      if (n > 1) Sleep(static_cast<DWORD>(options.intervalMs));
      PutOnClipboard(owner.get(), data, options.report ? stdout : nullptr, n);
    }
    return 0;
  } catch (const vcl::Exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}
