// fakesim: a stand-in for a running flight simulator with FSUIPC, for tests and demos.
//
//   fakesim                                         aircraft near Schiphol at 3500 ft
//   fakesim --lat 40.6413 --lon -73.7781 --alt 12345
//
// It opens a hidden window of class FS98MAIN (or UIPCMAIN with --class UIPCMAIN) and serves
// the link's "FsasmLib:IPC" message from a table of offsets: version words at 0x3304 and
// 0x3308, altitude in feet at 0x3324, latitude and longitude as 64-bit fixed-point words at
// 0x560 and 0x568. It runs until its window gets WM_CLOSE, its thread gets WM_QUIT, --lifetime
// seconds have passed, or Ctrl+C in its console.
//
// For tests:
//   --fsuipc-version HEX, --fs-version HEX  the version words (default 40000000, FADE000C)
//   --reply N         answer N instead of 1,
//   --reply-from B    from batch B on (default 1: every batch)
//   --zeros           answer every read with zeros
//   --hang            never handle a message once ready
//   --garbage MODE    rewrite the served records (kind, size, huge, number, fill, tail),
//   --garbage-from B  from batch B on (default 2: the first batch of an open stays sound)
//   --log FILE        one line per batch ("batch N <block name>") and per record served
//                     ("read OFFSET SIZE", "write OFFSET SIZE HEXBYTES"), in hexadecimal
//   --ready EVENT     set this named event once the window exists
//   --lifetime S      end after S seconds

#include <windows.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "FakeSimOptions.h"
#include "FakeSimServer.h"
#include "common/CommandLine.h"
#include "vcl/Handles.h"

namespace {

FakeSimServer* server = nullptr;
UINT ipcMessage = 0;
constexpr UINT_PTR kLifetimeTimer = 1;

struct MappedView {
  void* data;
  explicit MappedView(void* view) : data(view) {}
  ~MappedView() {
    if (data) UnmapViewOfFile(data);
  }
  MappedView(const MappedView&) = delete;
  MappedView& operator=(const MappedView&) = delete;
};

LRESULT ServeRequest(WPARAM atom) {
  char name[MAX_PATH] = {};
  if (GlobalGetAtomNameA(static_cast<ATOM>(atom), name, sizeof name) == 0) return 0;
  vcl::UniqueKernelHandle mapping(OpenFileMappingA(FILE_MAP_WRITE, FALSE, name));
  if (!mapping) return 0;
  // Mapping the full block length fails for a smaller object, so the serving stays inside.
  MappedView view(MapViewOfFile(mapping.get(), FILE_MAP_WRITE, 0, 0, kBlockSize));
  if (!view.data) return 0;
  return server->Serve(std::span<std::byte, kBlockSize>(static_cast<std::byte*>(view.data), kBlockSize),
                       name);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == ipcMessage && ipcMessage != 0) return ServeRequest(wParam);
  switch (message) {
    case WM_TIMER:
      if (wParam == kLifetimeTimer) DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

void SignalReady(const std::string& eventName) {
  if (eventName.empty()) return;
  vcl::UniqueKernelHandle ready(OpenEventA(EVENT_MODIFY_STATE, FALSE, eventName.c_str()));
  if (!ready) throw std::runtime_error("fakesim: OpenEventA: cannot open the ready event " + eventName);
  SetEvent(ready.get());
}

int Run(const FakeSimOptions& options) {
  FakeSimServer simulator(options);
  server = &simulator;
  ipcMessage = RegisterWindowMessageA("FsasmLib:IPC");
  if (ipcMessage == 0) throw std::runtime_error("fakesim: RegisterWindowMessageA failed");

  const HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = options.WindowClass.c_str();
  if (!RegisterClassA(&windowClass)) throw std::runtime_error("fakesim: RegisterClassA failed");
  // A hidden top-level window: the client looks for it by class.
  const HWND window =
      CreateWindowExA(0, options.WindowClass.c_str(), "Flight simulator stand-in", WS_OVERLAPPEDWINDOW,
                      CW_USEDEFAULT, CW_USEDEFAULT, 320, 200, nullptr, nullptr, instance, nullptr);
  if (!window) throw std::runtime_error("fakesim: CreateWindowExA failed");
  if (options.LifetimeSeconds != 0) SetTimer(window, kLifetimeTimer, options.LifetimeSeconds * 1000, nullptr);
  SignalReady(options.ReadyEvent);
  std::printf("fakesim: %s window ready, aircraft at %.6f %.6f, %d ft\n", options.WindowClass.c_str(),
              options.Latitude, options.Longitude, static_cast<int>(options.Altitude));
  std::fflush(stdout);

  if (options.Hang) {
    Sleep(options.LifetimeSeconds != 0 ? options.LifetimeSeconds * 1000 : INFINITE);
    return 0;
  }
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return tools::RunTool(
      argc, argv, kFakeSimUsage,
      [](const std::vector<std::string>& args) { return Run(ParseFakeSimOptions(args)); }, true);
}
