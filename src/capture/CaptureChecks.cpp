#include "capture/CaptureChecks.h"

#include <cstring>

#include "base/Utf16.h"
#include "capture/CaptureQueue.h"

namespace {

// A file name's length counts UTF-16 units, as NTFS does: a letter outside the Basic
// Multilingual Plane counts twice, and a byte that is no UTF-8 counts once, as the U+FFFD it
// becomes on the way to Windows.
std::size_t FileNameLength(const std::string& utf8) {
  return Utf8ToUtf16(utf8).size();
}

std::string Shown(char c) {
  if (static_cast<unsigned char>(c) < 0x20) return "a control character";
  return std::string("'") + c + "'";
}

}  // namespace

std::string PrefixFault(const std::string& prefix) {
  for (const char c : prefix) {
    if (static_cast<unsigned char>(c) < 0x20 || std::strchr("\\/:*?\"<>|", c))
      return "The prefix \"" + prefix + "\" contains " + Shown(c) + ", which a file name cannot hold";
  }
  if (const std::size_t length = FileNameLength(prefix); length > LongestPrefix)
    return "The prefix is " + std::to_string(length) + " characters long; a file name leaves room for " +
           std::to_string(LongestPrefix);
  return {};
}

std::string PictureSizeFault(int width, int height) {
  const std::string size = std::to_string(width) + " x " + std::to_string(height) + " pixels";
  if (width < 1 || height < 1) return "A picture of " + size + " is empty";
  if (width > LargestJpegSide || height > LargestJpegSide)
    return "A picture of " + size + " is larger than a JPEG file can hold (" +
           std::to_string(LargestJpegSide) + " pixels each way)";
  return {};
}

std::string CaptureCopyFault(int width, int height) {
  if (CaptureBytes(width, height) <= LargestCaptureBytes) return {};
  const std::uint64_t megabytes = (LargestCaptureBytes + (1u << 20) - 1) >> 20;
  const std::string most =
      megabytes >= 1024 ? std::to_string(megabytes >> 10) + " GB" : std::to_string(megabytes) + " MB";
  return std::to_string(width) + " x " + std::to_string(height < 0 ? -height : height) +
         " is larger than Glimpso can hold: one picture may take at most " + most + ".";
}
