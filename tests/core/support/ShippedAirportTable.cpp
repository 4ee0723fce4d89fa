#include "core/support/ShippedAirportTable.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

const std::string& ShippedAirportTableBytes() {
  static const std::string bytes = [] {
    const std::string path = GLIMPSO_SOURCE_DIR "/src/resources/Airports.txt";
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("ShippedAirportTableBytes: cannot open " + path);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }();
  return bytes;
}
