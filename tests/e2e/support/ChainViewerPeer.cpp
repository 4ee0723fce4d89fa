#include "e2e/support/ChainViewerPeer.h"

#include "base/Exception.h"
#include "e2e/support/DesktopWindows.h"

namespace e2e {

namespace {

std::string ReadShared(const std::string& path) {
  const HANDLE file =
      CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return {};
  std::string text;
  char buffer[4096];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0) text.append(buffer, read);
  CloseHandle(file);
  return text;
}

}  // namespace

ChainViewerPeer::ChainViewerPeer(const std::string& logFile, const std::vector<std::string>& extraArgs)
    : logFile_(logFile) {
  DeleteFileA(logFile.c_str());
  std::vector<std::string> args{logFile};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  process_ = PeerProcess::Start("chainviewer.exe", args);
  const WindowQuery query{"GlimpsoChainViewer", "", process_.Id()};
  WaitUntil([&] { return (window_ = FindTopLevelWindow(query)) != nullptr || !process_.Running(); }, 20000);
  if (!window_) {
    const std::string ended =
        process_.Running() ? "still runs" : "ended with " + std::to_string(process_.ExitCode());
    throw vcl::Exception("ChainViewerPeer: the viewer showed no window; it " + ended);
  }
  WaitForLines("joined", 1);
  WaitForLines("draw ", 1);
}

ChainViewerPeer::~ChainViewerPeer() {
  if (process_.Running()) {
    PostMessageA(window_, WM_CLOSE, 0, 0);
    process_.WaitForExit(5000);
  }
}

std::vector<std::string> ChainViewerPeer::Lines() const {
  const std::string text = ReadShared(logFile_);
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

std::vector<std::string> ChainViewerPeer::LinesStartingWith(const std::string& prefix) const {
  std::vector<std::string> matching;
  for (const std::string& line : Lines())
    if (line.starts_with(prefix)) matching.push_back(line);
  return matching;
}

std::vector<std::string> ChainViewerPeer::WaitForLines(const std::string& prefix, std::size_t count,
                                                       DWORD timeoutMs) const {
  std::vector<std::string> matching;
  if (!WaitUntil([&] { return (matching = LinesStartingWith(prefix)).size() >= count; }, timeoutMs)) {
    std::string log;
    for (const std::string& line : Lines()) log += "\n  " + line;
    throw vcl::Exception("ChainViewerPeer: " + std::to_string(matching.size()) + " of " +
                         std::to_string(count) + " lines '" + prefix + "' within " +
                         std::to_string(timeoutMs) + " ms; log:" + log);
  }
  return matching;
}

DWORD ChainViewerPeer::Stop(DWORD timeoutMs) {
  PostMessageA(window_, WM_CLOSE, 0, 0);
  if (!process_.WaitForExit(timeoutMs)) throw vcl::Exception("ChainViewerPeer::Stop: the viewer did not end");
  return process_.ExitCode();
}

}  // namespace e2e
