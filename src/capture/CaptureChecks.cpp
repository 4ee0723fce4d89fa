#include "capture/CaptureChecks.h"

#include <cstring>

namespace {

std::size_t CharacterCount(const std::string& utf8) {
  std::size_t count = 0;
  for (const char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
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
  if (CharacterCount(prefix) > LongestPrefix)
    return "The prefix is " + std::to_string(CharacterCount(prefix)) +
           " characters long; a file name leaves room for " + std::to_string(LongestPrefix);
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
