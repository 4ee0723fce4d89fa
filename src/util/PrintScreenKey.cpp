#include "util/PrintScreenKey.h"

bool PrintScreenKeyOpensCaptureTool(std::optional<std::uint32_t> storedValue, std::uint32_t windowsBuild) {
  if (storedValue) return *storedValue != 0;
  return windowsBuild >= kCaptureToolDefaultBuild;
}
