#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "vcl/Handles.h"

// Starting the program under test and its peers (clipput, chainviewer) from the end-to-end
// tests. All executables lie in one bin folder, next to the test binary.
namespace e2e {

// The folder of the running test binary, without a trailing backslash.
std::string BinFolder();
// A program of the bin folder by file name ("clipput.exe"); a path is kept as it is.
std::string BinProgram(const std::string& program);
// True when this process runs under Wine rather than Windows.
bool RunningUnderWine();
// A command line from arguments, each quoted so that the C runtime splits it back.
std::string QuoteCommandLine(const std::vector<std::string>& words);

// Waits until the condition holds, dispatching this thread's messages meanwhile (so that
// windows of the test itself keep answering). False on time-out.
template <typename Condition>
bool WaitUntil(Condition condition, DWORD timeoutMs, DWORD pollMs = 20);

// A started program. The destructor kills it if it still runs, so a failing test leaves
// nothing behind.
class PeerProcess {
 public:
  // `outputFile`, when given, receives the program's stdout and stderr.
  static PeerProcess Start(const std::string& program, const std::vector<std::string>& args,
                           const std::string& outputFile = {});
  // Made but not yet run: Resume() lets it go, so that several can start at the same moment.
  static PeerProcess StartSuspended(const std::string& program, const std::vector<std::string>& args);
  void Resume();
  // A program started elsewhere, by its process id: joined to the test's programs (ended with
  // the test, killed by the destructor).
  static PeerProcess Adopt(DWORD processId, const std::string& name);
  PeerProcess() = default;
  PeerProcess(PeerProcess&&) = default;
  PeerProcess& operator=(PeerProcess&&) = default;
  ~PeerProcess();

  DWORD Id() const { return id_; }
  HANDLE Handle() const { return process_.get(); }
  bool Running() const;
  // True when the program has ended within the time.
  bool WaitForExit(DWORD timeoutMs);
  // The exit code; throws while the program still runs.
  DWORD ExitCode() const;
  void Kill();

 private:
  static PeerProcess Create(const std::string& program, const std::vector<std::string>& args,
                            const std::string& outputFile, DWORD flags);

  vcl::UniqueKernelHandle process_;
  vcl::UniqueKernelHandle suspendedThread_;
  DWORD id_ = 0;
  std::string name_;
};

struct RunResult {
  DWORD exitCode = 0;
  std::string output;  // stdout and stderr together
};

// Runs a program to its end and collects what it printed. Throws when it does not end in time.
RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     DWORD timeoutMs = 60000);
// Runs clipput.exe with the arguments (see its usage).
RunResult RunClipput(const std::vector<std::string>& args, DWORD timeoutMs = 60000);

template <typename Condition>
bool WaitUntil(Condition condition, DWORD timeoutMs, DWORD pollMs) {
  const ULONGLONG giveUpAt = GetTickCount64() + timeoutMs;
  for (;;) {
    if (condition()) return true;
    if (GetTickCount64() >= giveUpAt) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, pollMs, QS_ALLINPUT);
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }
}

}  // namespace e2e
