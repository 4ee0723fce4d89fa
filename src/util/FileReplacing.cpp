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

ReplacingFile::ReplacingFile(const std::string& path, const std::string& operation)
    : failing_(operation + ": cannot write '" + path + "'"), target_(vcl::ToWide(path)) {
  // A name of this process and moment beside the target, so that the replace stays on its volume.
  temporary_ = target_ + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" +
               std::to_wstring(GetTickCount64()) + L".tmp";
  Reg::SetString(kTemporaryValue, vcl::FromWide(temporary_));
  file_.reset(
      CreateFileW(temporary_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file_) {
    const DWORD error = GetLastError();
    Reg::SetString(kTemporaryValue, "");  // not made: nothing of ours to delete
    throw vcl::Win32Error(failing_, error);
  }
}

ReplacingFile::~ReplacingFile() {
  file_.reset();  // closed before it is deleted
  if (!placed_) DeleteFileW(temporary_.c_str());
  Reg::SetString(kTemporaryValue, "");
}

void ReplacingFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
    DWORD written = 0;
    if (!WriteFile(file_.get(), bytes.data(), chunk, &written, nullptr) || written == 0)
      throw vcl::Win32Error(failing_);
    bytes.remove_prefix(written);
    position_ += written;
  }
}

void ReplacingFile::Seek(std::uint64_t offset) {
  LARGE_INTEGER to;
  to.QuadPart = static_cast<LONGLONG>(offset);
  if (!SetFilePointerEx(file_.get(), to, nullptr, FILE_BEGIN)) throw vcl::Win32Error(failing_);
  position_ = offset;
}

void ReplacingFile::Commit() {
  if (!FlushFileBuffers(file_.get())) throw vcl::Win32Error(failing_);
  file_.reset();
  if (const DWORD error = PutInPlace(temporary_, target_)) throw vcl::Win32Error(failing_, error);
  placed_ = true;
}

void WriteFileReplacing(const std::string& path, const std::string& bytes, const std::string& operation,
                        const std::atomic<bool>* cancel) {
  ReplacingFile file(path, operation);
  for (std::string_view rest = bytes; !rest.empty();) {
    if (cancel && *cancel) return;  // the temporary file goes; the target stays as it was
    const std::string_view chunk = rest.substr(0, 1 << 20);
    file.Write(chunk);
    rest.remove_prefix(chunk.size());
  }
  file.Commit();
}

void RemoveLeftTemporaryFile() {
  const std::string left = Reg::GetString(kTemporaryValue, "");
  if (left.empty()) return;
  const std::wstring path = vcl::ToWide(left);
  // Only a name of ours: "<target>.<process>-<tick>.tmp".
  if (path.size() > 4 && path.ends_with(L".tmp")) DeleteFileW(path.c_str());
  Reg::SetString(kTemporaryValue, "");
}
