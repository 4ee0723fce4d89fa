// chainviewer: joins the clipboard viewer chain and logs what it sees, for the end-to-end
// tests and, with --read-pixels, as the bare clipboard reader the capture benchmark
// compares against. Run without arguments for usage.

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "chainviewer/ChainViewerWindow.h"
#include "chainviewer/ViewerLog.h"
#include "common/CommandLine.h"
#include "vcl/Handles.h"
#include "vcl/Win32Error.h"

namespace {

const char kUsage[] =
    "usage: chainviewer LOGFILE [--read-pixels] [--lifetime MS] [--event NAME] [--title TEXT] [--stall MS]\n"
    "  Leaves the chain and ends on WM_CLOSE to its window (class GlimpsoChainViewer),\n"
    "  after --lifetime milliseconds, or when the named event is set. WM_APP+1 to the window\n"
    "  leaves the chain for a while, WM_APP+2 joins it again. --stall keeps each notice after\n"
    "  the first that long before answering, as a hung viewer would.\n";

struct Options {
  std::string logFile;
  bool readPixels = false;
  int stallMs = 0;
  int lifetimeMs = 0;
  std::string eventName;
  std::string title = "Glimpso chain viewer";
};

Options ParseOptions(const std::vector<std::string>& args) {
  Options o;
  tools::CommandLine line("chainviewer", args);
  while (!line.Done()) {
    const std::string a = line.Next();
    if (a == "--read-pixels") {
      o.readPixels = true;
    } else if (a == "--stall") {
      o.stallMs = line.IntValue(1);
    } else if (a == "--lifetime") {
      o.lifetimeMs = line.IntValue(1);
    } else if (a == "--event") {
      o.eventName = line.Value();
    } else if (a == "--title") {
      o.title = line.Value();
    } else if (a.starts_with("--") || !o.logFile.empty()) {
      line.Refuse("unknown argument '" + a + "'");
    } else {
      o.logFile = a;
    }
  }
  if (o.logFile.empty()) line.Refuse("no log file given");
  return o;
}

// Dispatches messages until WM_QUIT; closes the window when the stop event is set.
void RunMessageLoop(HWND window, HANDLE stopEvent) {
  bool closing = false;
  for (;;) {
    const DWORD handles = stopEvent && !closing ? 1 : 0;
    const DWORD woke = MsgWaitForMultipleObjects(handles, &stopEvent, FALSE, INFINITE, QS_ALLINPUT);
    if (handles && woke == WAIT_OBJECT_0) {
      closing = true;
      PostMessageA(window, WM_CLOSE, 0, 0);
    }
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) return;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  return tools::RunTool(argc, argv, kUsage, [](const std::vector<std::string>& args) {
    const Options options = ParseOptions(args);
    vcl::UniqueKernelHandle stopEvent;
    if (!options.eventName.empty()) {
      stopEvent.reset(CreateEventA(nullptr, TRUE, FALSE, options.eventName.c_str()));
      if (!stopEvent) throw vcl::Win32Error("CreateEvent '" + options.eventName + "'");
    }
    ViewerLog log(options.logFile);
    ChainViewerWindow viewer(log, options.title, options.readPixels, options.stallMs);
    if (options.lifetimeMs > 0) viewer.CloseAfter(static_cast<UINT>(options.lifetimeMs));
    RunMessageLoop(viewer.Handle(), stopEvent.get());
    return 0;
  });
}
