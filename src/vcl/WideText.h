#pragma once

#include <string>
#include <string_view>

#include "base/Utf16.h"

namespace vcl {

// The program's UTF-8 text at the edge of the wide Win32 calls, where wchar_t is UTF-16.
static_assert(sizeof(wchar_t) == sizeof(char16_t), "wide Win32 text is UTF-16");

inline std::wstring ToWide(std::string_view utf8) {
  const std::u16string utf16 = Utf8ToUtf16(utf8);
  return std::wstring(utf16.begin(), utf16.end());
}

inline std::string FromWide(std::wstring_view wide) {
  return Utf16ToUtf8(std::u16string(wide.begin(), wide.end()));
}

}  // namespace vcl
