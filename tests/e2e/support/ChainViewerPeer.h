#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "e2e/support/PeerProcess.h"

namespace e2e {

// A running chainviewer.exe: a member of the clipboard viewer chain that logs each notice
// (see tools/chainviewer/ChainViewerWindow.h for the log lines). The constructor returns
// once the viewer has joined the chain and logged the notice that joining brings
// ("draw 1 ..."); put text on the clipboard first when that notice should be "none".
class ChainViewerPeer {
 public:
  explicit ChainViewerPeer(const std::string& logFile, const std::vector<std::string>& extraArgs = {});
  ~ChainViewerPeer();
  ChainViewerPeer(const ChainViewerPeer&) = delete;
  ChainViewerPeer& operator=(const ChainViewerPeer&) = delete;

  HWND Window() const { return window_; }
  PeerProcess& Process() { return process_; }

  // The complete lines of the log so far.
  std::vector<std::string> Lines() const;
  // The lines that start with the prefix ("draw ", "pixels ", "chain ").
  std::vector<std::string> LinesStartingWith(const std::string& prefix) const;
  // Waits until at least `count` lines start with the prefix and returns them all; throws
  // on time-out.
  std::vector<std::string> WaitForLines(const std::string& prefix, std::size_t count,
                                        DWORD timeoutMs = 20000) const;
  // The number of WM_DRAWCLIPBOARD notices seen, the one on joining included.
  std::size_t Notices() const { return LinesStartingWith("draw ").size(); }

  // Asks the viewer to leave the chain (WM_CLOSE) and waits for its end; returns the exit code.
  DWORD Stop(DWORD timeoutMs = 10000);

 private:
  std::string logFile_;
  PeerProcess process_;
  HWND window_ = nullptr;
};

}  // namespace e2e
