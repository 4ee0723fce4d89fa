#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <thread>

// Explorer on a folder: with a file selected when one is named and still there, otherwise the
// folder itself. The shell may take long to answer for a folder on a slow or unreachable share,
// so the opening runs on a thread of its own, one at a time.
class ExplorerWindow {
 public:
  // Runs on the window thread, through the message loop: what failed, as "Open snapshot folder:
  // <reason>", or nothing.
  using ReportFailure = std::function<void(const std::string& text)>;
  // post wakes the window thread, which then calls DeliverFailure (vcl::TWorkerNotice's Poster).
  ExplorerWindow(std::function<void()> post, ReportFailure report);
  ~ExplorerWindow();
  ExplorerWindow(const ExplorerWindow&) = delete;
  ExplorerWindow& operator=(const ExplorerWindow&) = delete;

  // False when an earlier opening is still under way: the shell is busy with it.
  bool Open(const std::string& folder, const std::string& file);
  // On the window thread, after post: reports a failure that the last opening met.
  void DeliverFailure();

 private:
  std::function<void()> post_;
  ReportFailure report_;
  std::mutex mutex_;
  bool busy_ = false;
  std::string failure_;
  std::thread worker_;
};

// The opening itself, on the calling thread, which must be in a COM apartment. Raises
// vcl::Exception.
void OpenExplorerAt(const std::string& folder, const std::string& file);
