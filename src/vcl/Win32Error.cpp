#include "vcl/Win32Error.h"

#include "vcl/WideText.h"

namespace vcl {

std::string SystemErrorText(DWORD code) {
  wchar_t buffer[512];
  DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                           buffer, 512, nullptr);
  while (n > 0 && (buffer[n - 1] == L'\r' || buffer[n - 1] == L'\n' || buffer[n - 1] == L' ')) --n;
  if (n == 0) return "error " + std::to_string(code);
  return FromWide(std::wstring_view(buffer, n));
}

Exception Win32Error(const std::string& operation, DWORD code) {
  return Exception(operation + ": " + SystemErrorText(code));
}

}  // namespace vcl
