#pragma once

#include <string>
#include <string_view>

// UTF-8, the program's own text, and UTF-16, the text of the wide Win32 calls.
// A byte that does not belong to a well-formed UTF-8 sequence becomes U+FFFD, as does an
// unpaired surrogate on the way back, so that no conversion ever fails.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

// True when the unit is the first half of a surrogate pair.
constexpr bool IsHighSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
