#include "track/TrackWriter.h"

#include <windows.h>

#include "track/TrackFile.h"
#include "util/Files.h"
#include "vcl/WideText.h"

namespace {

bool WriteAll(HANDLE file, const std::string& bytes) {
  // At the end even where the system does not hold an appending handle there.
  if (!SetFilePointerEx(file, LARGE_INTEGER{}, nullptr, FILE_END)) return false;
  DWORD written = 0;
  return WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}

// The last byte of the file, when it has one.
bool EndsInNewline(HANDLE file, LONGLONG size) {
  LARGE_INTEGER last{};
  last.QuadPart = size - 1;
  char byte = 0;
  DWORD read = 0;
  return SetFilePointerEx(file, last, nullptr, FILE_BEGIN) && ReadFile(file, &byte, 1, &read, nullptr) &&
         read == 1 && byte == '\n';
}

}  // namespace

void TrackWriter::Close() {
  file_.reset();
  path_.clear();
}

bool TrackWriter::Open(const std::string& path) {
  Close();
  // FILE_APPEND_DATA without FILE_WRITE_DATA: every write goes to the end, whoever else appends.
  vcl::UniqueFile file(CreateFileW(vcl::ToWide(path).c_str(), GENERIC_READ | FILE_APPEND_DATA,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                   OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size)) return false;
  if (size.QuadPart == 0) {
    if (!WriteAll(file.get(), std::string(kTrackFileHeader) + "\r\n")) return false;
  } else if (!EndsInNewline(file.get(), size.QuadPart)) {
    if (!WriteAll(file.get(), "\r\n")) return false;  // the torn line of an earlier run stays torn
  }
  file_ = std::move(file);
  path_ = path;
  return true;
}

bool TrackWriter::Append(const std::string& folder, const TrackFix& fix) {
  const std::string path = WithTrailingBackslash(folder) + TrackFileName(fix.utcSeconds);
  if ((path != path_ || !file_) && !Open(path)) return false;
  if (WriteAll(file_.get(), TrackLine(fix)) && FlushFileBuffers(file_.get())) return true;
  Close();  // opened again for the next fix: the folder may have gone
  return false;
}
