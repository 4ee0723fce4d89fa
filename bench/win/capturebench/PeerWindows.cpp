#include "capturebench/PeerWindows.h"

#include "common/ChainViewerProtocol.h"
#include "vcl/Handles.h"
#include "vcl/Win32Error.h"

void SetChainViewerInChain(bool inChain, DWORD timeoutMs) {
  const HWND viewer = FindWindowA(chainviewer::kClassName, nullptr);
  if (!viewer) throw vcl::Exception("SetChainViewerInChain: No chain viewer runs");
  const UINT message = inChain ? chainviewer::kJoinChainMessage : chainviewer::kLeaveChainMessage;
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutA(viewer, message, 0, 0, SMTO_NORMAL, timeoutMs, &answer) || answer != 1)
    throw vcl::Exception(std::string("SetChainViewerInChain: The chain viewer did not ") +
                         (inChain ? "join" : "leave") + " the chain");
}

bool CloseWindowOfClass(const std::string& className, const std::string& title, DWORD timeoutMs) {
  const HWND window = FindWindowA(className.c_str(), title.empty() ? nullptr : title.c_str());
  if (!window || !PostMessageA(window, WM_CLOSE, 0, 0)) return false;
  const ULONGLONG giveUpAt = GetTickCount64() + timeoutMs;
  while (IsWindow(window)) {
    if (GetTickCount64() >= giveUpAt) return false;
    Sleep(10);
  }
  return true;
}
