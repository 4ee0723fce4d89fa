// The text converters on any bytes: UTF-8 to UTF-16 and back, the bytes read as UTF-16 units
// (lone surrogates included), and as Windows-1252. Every result must be well-formed, and
// well-formed text must come back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "base/Utf16.h"
#include "util/Text.h"

namespace {

bool WellFormedUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int length;
    std::uint32_t code;
    if (lead < 0x80) {
      ++i;
      continue;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      code = lead & 0x07;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = code << 6 | (next & 0x3F);
    }
    const std::uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

bool WellFormedUtf16(std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (IsHighSurrogate(text[i])) {
      if (i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return false;
      ++i;
    } else if (text[i] >= 0xDC00 && text[i] <= 0xDFFF) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  const std::u16string wide = Utf8ToUtf16(bytes);
  if (!WellFormedUtf16(wide)) __builtin_trap();
  const std::string back = Utf16ToUtf8(wide);
  if (!WellFormedUtf8(back)) __builtin_trap();
  if (WellFormedUtf8(bytes) && back != bytes) __builtin_trap();

  std::u16string units(size / 2, u'\0');
  if (!units.empty()) std::memcpy(units.data(), data, units.size() * 2);
  const std::string fromUnits = Utf16ToUtf8(units);
  if (!WellFormedUtf8(fromUnits)) __builtin_trap();
  if (WellFormedUtf16(units) && Utf8ToUtf16(fromUnits) != units) __builtin_trap();

  if (!WellFormedUtf8(Windows1252ToUtf8(bytes))) __builtin_trap();
  if (TrimBlanks(bytes).size() > size) __builtin_trap();
  return 0;
}
