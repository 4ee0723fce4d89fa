#include "util/FileReplacing.h"

#include <algorithm>
#include <string_view>

#include "base/Exception.h"
#include "util/Reg.h"
#include "vcl/Handles.h"
#include "vcl/WideText.h"
#include "vcl/Win32Error.h"

namespace {

// The registry value that names a temporary file while it exists.
const char kTemporaryValue[] = "MapTemporaryFile";

// Deletes the temporary file unless it was put in place, and forgets its name.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::wstring path) : path_(std::move(path)) {
    Reg::SetString(kTemporaryValue, vcl::FromWide(path_));
  }
  ~TemporaryFile() {
    if (!path_.empty()) DeleteFileW(path_.c_str());
    Reg::SetString(kTemporaryValue, "");
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  const std::wstring& Path() const { return path_; }
  void Placed() { path_.clear(); }

 private:
  std::wstring path_;
};

// Puts the temporary file in the target's place; the error of the last try, or 0.
DWORD PutInPlace(const std::wstring& temporary, const std::wstring& target) {
  DWORD error = 0;
  for (int attempt = 1;; ++attempt) {
    const DWORD attributes = GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    // ReplaceFileW carries them over itself; set here too, for a file system (or Wine) that does not.
    constexpr DWORD kKept =
        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    if (exists && (attributes & kKept))
      SetFileAttributesW(temporary.c_str(), (attributes & kKept) | FILE_ATTRIBUTE_ARCHIVE);
    const bool done = exists
                          ? ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                                         REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr) != FALSE
                          : MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH) != FALSE;
    if (done) return 0;
    error = GetLastError();
    if (!RetryReplace(error, attempt)) return error;
    Sleep(kReplaceRetryMs);
  }
}

}  // namespace

bool RetryReplace(DWORD error, int attempt) {
  if (attempt >= kReplaceTries) return false;
  // ReplaceFileW reports the target held open as one of its own codes.
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
         error == ERROR_UNABLE_TO_REMOVE_REPLACED || error == ERROR_UNABLE_TO_MOVE_REPLACEMENT;
}

void WriteFileReplacing(const std::string& path, const std::string& bytes, const std::string& operation,
                        const std::atomic<bool>* cancel) {
  const std::string failing = operation + ": cannot write '" + path + "'";
  const std::wstring target = vcl::ToWide(path);
  // A name of this process and moment beside the target, so that the replace stays on its volume.
  const std::wstring name = target + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" +
                            std::to_wstring(GetTickCount64()) + L".tmp";
  TemporaryFile temporary(name);  // before the handle, which is closed before the file is deleted
  vcl::UniqueFile file(
      CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    const DWORD error = GetLastError();
    temporary.Placed();  // not made: nothing of ours to delete
    throw vcl::Win32Error(failing, error);
  }
  std::string_view rest = bytes;
  while (!rest.empty()) {
    if (cancel && *cancel) return;  // the temporary file goes; the target stays as it was
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(rest.size(), 1 << 20));
    DWORD written = 0;
    if (!WriteFile(file.get(), rest.data(), chunk, &written, nullptr) || written == 0)
      throw vcl::Win32Error(failing);
    rest.remove_prefix(written);
  }
  if (!FlushFileBuffers(file.get())) throw vcl::Win32Error(failing);
  file.reset();
  if (const DWORD error = PutInPlace(temporary.Path(), target)) throw vcl::Win32Error(failing, error);
  temporary.Placed();
}

void RemoveLeftTemporaryFile() {
  const std::string left = Reg::GetString(kTemporaryValue, "");
  if (left.empty()) return;
  const std::wstring path = vcl::ToWide(left);
  // Only a name of ours: "<target>.<process>-<tick>.tmp".
  if (path.size() > 4 && path.ends_with(L".tmp")) DeleteFileW(path.c_str());
  Reg::SetString(kTemporaryValue, "");
}
