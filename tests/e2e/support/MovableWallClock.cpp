#include "e2e/support/MovableWallClock.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "e2e/support/DesktopWindows.h"
#include "support/win/WineUnixPath.h"
#include "vcl/WideText.h"
#include "vcl/Win32Error.h"

namespace e2e {

namespace {

// Debian's libfaketime, in its form for programs of several threads.
constexpr char kFakeTimeLibrary[] = "/usr/lib/x86_64-linux-gnu/faketime/libfaketimeMT.so.1";

std::string HostPath(const std::string& windowsPath) {
  const std::optional<std::string> path = WineUnixPath(vcl::ToWide(windowsPath));
  if (!path) throw std::runtime_error("MovableWallClock: no host path for " + windowsPath);
  return *path;
}

}  // namespace

MovableWallClock::MovableWallClock() : offsetFile_(folder_.File("offset")) {
  if (!HostPathsKnown()) throw std::runtime_error("MovableWallClock: moves the clock under Wine only");
  if (GetFileAttributesA(("Z:" + std::string(kFakeTimeLibrary)).c_str()) == INVALID_FILE_ATTRIBUTES)
    throw std::runtime_error(std::string("MovableWallClock: no libfaketime at ") + kFakeTimeLibrary +
                             " (scripts/setup.sh installs it)");
  SetOffset(0);
  offsetHostPath_ = HostPath(offsetFile_);
}

void MovableWallClock::SetOffset(std::int64_t seconds) {
  // Written aside and moved over the old one, so that the clock never reads half a file.
  const std::string written = offsetFile_ + ".new";
  {
    std::ofstream out(written, std::ios::binary | std::ios::trunc);
    out << (seconds < 0 ? "" : "+") << seconds << "\n";
    if (!out.flush()) throw std::runtime_error("MovableWallClock: cannot write " + written);
  }
  if (!MoveFileExA(written.c_str(), offsetFile_.c_str(), MOVEFILE_REPLACE_EXISTING))
    throw vcl::Win32Error("MovableWallClock: MoveFileEx '" + offsetFile_ + "'");
}

PeerProcess MovableWallClock::StartGlimpso() const {
  if (RunClipput({"--text", "before Glimpso"}).exitCode != 0)
    throw std::runtime_error("clipput could not put text on the clipboard");
  const char* wine = std::getenv("WINE64");
  const std::vector<std::string> words = {
      "Z:\\usr\\bin\\env",
      std::string("LD_PRELOAD=") + kFakeTimeLibrary,
      "FAKETIME_TIMESTAMP_FILE=" + offsetHostPath_,
      "FAKETIME_NO_CACHE=1",
      "FAKETIME_DONT_FAKE_MONOTONIC=1",
      wine && *wine ? wine : "/usr/lib/wine/wine64",
      HostPath(BinProgram("Glimpso.exe")),
  };
  std::string commandLine = QuoteCommandLine(words);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  // Wine runs a host program from CreateProcess with the environment given here, and hands back
  // no handle of it: the program is found by its window.
  if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &info))
    throw vcl::Win32Error("MovableWallClock: CreateProcess '" + commandLine + "'");
  if (info.hThread) CloseHandle(info.hThread);
  if (info.hProcess) CloseHandle(info.hProcess);
  const HWND main = WaitForWindow({"TMain", "", 0}, 20000);
  DWORD processId = 0;
  GetWindowThreadProcessId(main, &processId);
  return PeerProcess::Adopt(processId, "Glimpso.exe");
}

}  // namespace e2e
