#pragma once

#include <windows.h>

#include <string>

#include "chainviewer/ViewerLog.h"
#include "common/ChainViewerProtocol.h"

// A hidden top-level window of class "GlimpsoChainViewer" in the clipboard viewer chain.
// It logs (see ViewerLog):
//   joined next=<hex>                    after SetClipboardViewer
//   draw <n> bitmap <W>x<H> | draw <n> bitmap unreadable | draw <n> none
//                                        for each WM_DRAWCLIPBOARD, counted from 1 (the
//                                        first comes at once on joining)
//   pixels <n> <W>x<H> <counter> digest <hex>
//                                        with pixel reading: all pixels read at 24 bits,
//                                        <counter> the performance counter right after
//   chain removed=<hex> next=<hex> kept|passed
//                                        for each WM_CHANGECBCHAIN: the successor was
//                                        replaced (kept) or the notice passed on
//   left                                 after leaving the chain
//   error <message>                      when handling a message failed
// Every notice is passed on to the next viewer. WM_CLOSE leaves the chain and ends the
// message loop. chainviewer::kLeaveChainMessage leaves the chain without ending, kJoinChainMessage joins it
// again at its head (so that a benchmark can take the viewer out for a while); both answer 1
// once done.
class ChainViewerWindow {
 public:
  // stallMs: how long each notice after the first is held before it is answered.
  ChainViewerWindow(ViewerLog& log, const std::string& title, bool readPixels, int stallMs = 0);
  ~ChainViewerWindow();
  ChainViewerWindow(const ChainViewerWindow&) = delete;
  ChainViewerWindow& operator=(const ChainViewerWindow&) = delete;

  HWND Handle() const { return hwnd_; }
  // Leaves the chain and closes the window after the given time.
  void CloseAfter(UINT ms);

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void OnDrawClipboard();
  void OnChangeChain(HWND removed, HWND following);
  void JoinChain();
  void LeaveChain();

  ViewerLog& log_;
  bool readPixels_;
  int stallMs_;
  HWND hwnd_ = nullptr;
  HWND next_ = nullptr;
  bool inChain_ = false;
  int notices_ = 0;
};
