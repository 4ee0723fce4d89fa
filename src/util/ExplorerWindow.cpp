/*
 * Opens a folder in Explorer on a worker thread, with a file selected if it exists, and brings a
 * failure back as text. Open starts the worker and refuses while another is busy. On failure the
 * worker leaves the text in failure_ and calls post_; DeliverFailure later takes the text and
 * passes it to report_. mutex_ guards busy_ and failure_.
 */
#include "util/ExplorerWindow.h"

#include <windows.h>

#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include "base/Exception.h"
#include "util/Folders.h"
#include "vcl/WideText.h"

namespace {

constexpr char kOpenFolder[] = "Open snapshot folder: ";

// An item list of the shell, freed with the task allocator.
struct ItemList {
  PIDLIST_ABSOLUTE pidl = nullptr;
  ~ItemList() { CoTaskMemFree(pidl); }
};

void ThrowShellError(const std::string& what, HRESULT result) {
  char code[16];
  wsprintfA(code, "0x%08lX", static_cast<unsigned long>(result));
  throw vcl::Exception(std::string(kOpenFolder) + what + " (" + code + ")");
}

}  // namespace

void OpenExplorerAt(const std::string& folder, const std::string& file) {
  // A file that is gone is no failure: the folder is opened without a selection.
  if (!file.empty() && FileExists(file)) {
    // With no children named, the item itself is selected in a window of its parent folder.
    ItemList item;
    HRESULT result = SHParseDisplayName(vcl::ToWide(file).c_str(), nullptr, &item.pidl, 0, nullptr);
    if (FAILED(result)) ThrowShellError("the shell does not know '" + file + "'", result);
    result = SHOpenFolderAndSelectItems(item.pidl, 0, nullptr, 0);
    if (FAILED(result)) ThrowShellError("Explorer did not open '" + file + "'", result);
    return;
  }
  if (!DirectoryExists(folder))
    throw vcl::Exception(std::string(kOpenFolder) + "the folder '" + folder + "' does not exist");
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_FLAG_NO_UI;  // a failure is told in the status bar, not in a box of the shell's
  info.lpVerb = L"open";
  const std::wstring path = vcl::ToWide(folder);
  info.lpFile = path.c_str();
  info.nShow = SW_SHOWNORMAL;
  if (!ShellExecuteExW(&info))
    ThrowShellError("Explorer did not open '" + folder + "'", HRESULT_FROM_WIN32(GetLastError()));
}

ExplorerWindow::ExplorerWindow(std::function<void()> post, ReportFailure report)
    : post_(std::move(post)), report_(std::move(report)) {}

ExplorerWindow::~ExplorerWindow() {
  // The worker uses this object's members, so it must end before they are destroyed.
  if (worker_.joinable()) worker_.join();
}

bool ExplorerWindow::Open(const std::string& folder, const std::string& file) {
  {
    std::lock_guard lock(mutex_);
    if (busy_) return false;
    busy_ = true;
  }
  // A finished thread stays joinable until joined, and assigning over a joinable std::thread ends
  // the program.
  if (worker_.joinable()) worker_.join();  // ended already: it cleared busy_ last
  // The strings are captured by value, since the caller's may be gone before the worker reads
  // them.
  worker_ = std::thread([this, folder, file] {
    std::string failure;
    try {
      const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
      // The inner try turns a failure into text here, so that CoUninitialize below still runs
      // after it.
      try {
        OpenExplorerAt(folder, file);
      } catch (const std::exception& error) {
        failure = error.what();
      }
      // Only a successful CoInitializeEx may be balanced with CoUninitialize.
      if (SUCCEEDED(com)) CoUninitialize();
    } catch (...) {
      failure = std::string(kOpenFolder) + "out of memory";
    }
    std::lock_guard lock(mutex_);
    failure_ = failure;
    busy_ = false;
    // Runs on the worker with mutex_ held, so post_ must only arrange for DeliverFailure to be
    // called; calling it directly would lock the mutex twice.
    if (!failure.empty()) post_();
  });
  return true;
}

void ExplorerWindow::DeliverFailure() {
  std::string failure;
  {
    std::lock_guard lock(mutex_);
    // The swap empties failure_, so each text is reported once, and report_ then runs without the
    // lock.
    failure.swap(failure_);
  }
  if (!failure.empty() && report_) report_(failure);
}
