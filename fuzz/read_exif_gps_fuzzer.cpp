// Feeds arbitrary bytes, as the first bytes of a file, to the GPS reader behind the "All snaps"
// status text. Built with libFuzzer by hand (see fuzz/CMakeLists.txt); replay_main.cpp runs the
// same entry point over the committed corpus.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "imaging/ExifGpsReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<GpsFix> fix = ReadJpegGps(std::string_view(reinterpret_cast<const char*>(data), size));
  // Whatever it finds lies on the globe.
  if (fix && !(std::fabs(fix->latitude) <= 90 && std::fabs(fix->longitude) <= 180)) __builtin_trap();
  if (fix && fix->altitudeMetres && !std::isfinite(*fix->altitudeMetres)) __builtin_trap();
  return 0;
}
