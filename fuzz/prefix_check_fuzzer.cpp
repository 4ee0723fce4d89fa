// The check of the file-name prefix, for any text: a prefix it accepts holds no character a
// file name cannot, and is not too long; one it refuses gets a reason.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "capture/CaptureChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string prefix(reinterpret_cast<const char*>(data), size);
  const std::string fault = PrefixFault(prefix);
  if (!fault.empty()) {
    if (fault.rfind("The prefix ", 0) != 0) __builtin_trap();
    return 0;
  }
  for (const char c : prefix)
    if (static_cast<unsigned char>(c) < 0x20 || std::strchr("\\/:*?\"<>|", c)) __builtin_trap();
  if (prefix.size() > LongestPrefix * 4) __builtin_trap();  // at most 4 bytes a character
  return 0;
}
