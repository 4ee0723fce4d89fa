// Feeds arbitrary datagrams to the X-Plane reading, as if they came from X-Plane's address and
// port: whatever comes in, a value taken is a number on the globe, and the texts made of it are
// texts of numbers. Built with libFuzzer; replay_main.cpp runs it over the committed corpus.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "position/PositionTexts.h"
#include "simulator/XPlanePackets.h"
#include "simulator/XPlaneReading.h"

namespace {

constexpr XPlaneAddress kSimulator{0x7F000001, 49000};

void Check(bool sound) {
  if (!sound) __builtin_trap();
}

bool IsNumberText(const std::string& text) {
  return text.find("nan") == std::string::npos && text.find("inf") == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> packet(data, size);
  if (const auto pairs = ParseRrefAnswer(packet))
    Check(size == RrefHeaderSize + pairs->size() * RrefPairSize && pairs->size() <= RrefMaxPairs);

  // The first index from the input too, so that the corpus reaches every one of the three.
  const std::uint32_t first =
      size >= 9 ? static_cast<std::uint32_t>(data[5] | data[6] << 8 | data[7] << 16) : 0;
  RrefCollector collector(kSimulator, first);
  collector.Take(packet, kSimulator);
  const PositionReading& reading = collector.Reading();
  if (reading.altitudeFeet) Check(std::isfinite(*reading.altitudeFeet));
  if (reading.latitude) Check(std::fabs(*reading.latitude) <= 90.0);
  if (reading.longitude) Check(std::fabs(*reading.longitude) <= 180.0);

  const PositionTexts texts = MakePositionTexts(reading, AirportTable());
  Check(IsNumberText(texts.Altitude) && IsNumberText(texts.Latitude) && IsNumberText(texts.Longitude));
  return 0;
}
