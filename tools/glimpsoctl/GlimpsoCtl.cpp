// glimpsoctl: tells a running Glimpso what a user would, from a script.
//   glimpsoctl unload    clicks "Unload Glimpso" and waits until the program has ended
//   glimpsoctl wait      waits until Glimpso's main window is up with its settings loaded
// Exit code 0 on success, 1 when Glimpso is not found or does not react in time.

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

HWND FindMainWindow() {
  // Its caption becomes "Glimpso ..." once the settings are loaded.
  for (HWND w = FindWindowExA(nullptr, nullptr, "TMain", nullptr); w;
       w = FindWindowExA(nullptr, w, "TMain", nullptr)) {
    char title[256] = {};
    GetWindowTextA(w, title, sizeof title);
    if (std::strncmp(title, "Glimpso ", 8) == 0) return w;
  }
  return nullptr;
}

BOOL CALLBACK FindUnloadButton(HWND child, LPARAM found) {
  char text[64] = {};
  GetWindowTextA(child, text, sizeof text);
  if (std::strcmp(text, "Unload Glimpso") != 0) return TRUE;
  *reinterpret_cast<HWND*>(found) = child;
  return FALSE;
}

HWND WaitForMainWindow(DWORD timeoutMs) {
  const ULONGLONG giveUp = GetTickCount64() + timeoutMs;
  for (;;) {
    if (HWND w = FindMainWindow()) return w;
    if (GetTickCount64() > giveUp) return nullptr;
    Sleep(50);
  }
}

int Unload() {
  HWND main = WaitForMainWindow(2000);
  if (!main) return std::fprintf(stderr, "glimpsoctl: Glimpso is not running\n"), 1;
  HWND button = nullptr;
  EnumChildWindows(main, &FindUnloadButton, reinterpret_cast<LPARAM>(&button));
  if (!button) return std::fprintf(stderr, "glimpsoctl: no Unload Glimpso button\n"), 1;
  DWORD processId = 0;
  GetWindowThreadProcessId(main, &processId);
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, processId);
  PostMessageA(button, BM_CLICK, 0, 0);
  const bool ended = process && WaitForSingleObject(process, 20000) == WAIT_OBJECT_0;
  if (process) CloseHandle(process);
  if (!ended) return std::fprintf(stderr, "glimpsoctl: Glimpso did not end\n"), 1;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "unload") return Unload();
  if (command == "wait") return WaitForMainWindow(30000) ? 0 : 1;
  std::fprintf(stderr, "usage: glimpsoctl unload | wait\n");
  return 2;
}
