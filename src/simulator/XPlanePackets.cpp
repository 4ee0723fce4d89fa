#include "simulator/XPlanePackets.h"

#include <bit>
#include <cstring>
#include <string>

#include "base/Exception.h"

static_assert(std::endian::native == std::endian::little, "X-Plane's packets are little-endian");

namespace {

constexpr char kRref[4] = {'R', 'R', 'E', 'F'};

void PutWord(RrefRequest& request, std::size_t at, std::uint32_t value) {
  std::memcpy(request.data() + at, &value, sizeof value);
}

}  // namespace

RrefRequest MakeRrefRequest(std::uint32_t frequency, std::uint32_t index, std::string_view dataref) {
  if (dataref.size() >= RrefNameSize || dataref.find('\0') != std::string_view::npos)
    throw vcl::Exception("MakeRrefRequest: dataref name does not fit: " + std::string(dataref.substr(0, 64)));
  RrefRequest request{};
  std::memcpy(request.data(), kRref, sizeof kRref);
  PutWord(request, 5, frequency);
  PutWord(request, 9, index);
  std::memcpy(request.data() + 13, dataref.data(), dataref.size());
  return request;
}

std::optional<std::vector<RrefValue>> ParseRrefAnswer(std::span<const std::uint8_t> packet) {
  if (packet.size() < RrefHeaderSize + RrefPairSize || packet.size() > RrefMaxAnswerSize) return std::nullopt;
  if (std::memcmp(packet.data(), kRref, sizeof kRref) != 0) return std::nullopt;
  const std::span<const std::uint8_t> pairs = packet.subspan(RrefHeaderSize);
  if (pairs.size() % RrefPairSize != 0) return std::nullopt;
  std::vector<RrefValue> values(pairs.size() / RrefPairSize);
  for (std::size_t i = 0; i < values.size(); ++i) {
    std::memcpy(&values[i].index, pairs.data() + i * RrefPairSize, 4);
    std::memcpy(&values[i].value, pairs.data() + i * RrefPairSize + 4, 4);
  }
  return values;
}
