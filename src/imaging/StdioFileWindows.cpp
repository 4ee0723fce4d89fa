// The Windows half of StdioFile: a file opened for reading lets others delete or rename it.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdint>

#include "imaging/StdioFile.h"
#include "vcl/WideText.h"

namespace imaging {

// The C runtime opens files without FILE_SHARE_DELETE: a preview or the viewer still reading a
// snapshot would then make the shell report it in use by Glimpso when the user deletes it. With
// the share, the delete goes through and the reader keeps its handle until it closes.
StdioFile OpenForReading(const std::string& fileName) {
  const HANDLE handle = CreateFileW(
      vcl::ToWide(fileName).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return {};
  const int descriptor = _open_osfhandle(reinterpret_cast<std::intptr_t>(handle), _O_RDONLY | _O_BINARY);
  if (descriptor < 0) {
    CloseHandle(handle);
    return {};
  }
  std::FILE* stream = _fdopen(descriptor, "rb");
  if (!stream) _close(descriptor);  // closes the handle too
  return StdioFile(stream);
}

}  // namespace imaging
