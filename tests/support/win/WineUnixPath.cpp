#include "support/win/WineUnixPath.h"

#include <windows.h>

namespace {

// Its result is the caller's, on the process heap.
using UnixFileName = char*(CDECL*)(const wchar_t*);
UnixFileName WineUnixFileName() {
  return reinterpret_cast<UnixFileName>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
}

}  // namespace

bool HostPathsKnown() {
  return WineUnixFileName() != nullptr;
}

std::optional<std::string> WineUnixPath(const std::wstring& windowsPath) {
  const UnixFileName unixFileName = WineUnixFileName();
  if (!unixFileName) return std::nullopt;
  char* const unixPath = unixFileName(windowsPath.c_str());
  if (!unixPath) return std::nullopt;
  std::string path(unixPath);
  HeapFree(GetProcessHeap(), 0, unixPath);
  return path;
}
