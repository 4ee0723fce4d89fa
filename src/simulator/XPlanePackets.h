#pragma once

// X-Plane's UDP dataref requests and answers, as its network description gives them.
//
//   request: "RREF" and a zero, frequency (times per second; 0 ends the subscription),
//            an index of ours, the dataref's name zero-padded to 400 bytes         413 bytes
//   answer:  "RREF", one byte, then pairs of (index, value as a 32-bit float)
//
// All numbers are little-endian 32-bit.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

inline constexpr std::size_t RrefNameSize = 400;
inline constexpr std::size_t RrefRequestSize = 5 + 4 + 4 + RrefNameSize;
inline constexpr std::size_t RrefHeaderSize = 5;
inline constexpr std::size_t RrefPairSize = 8;
// More pairs than any answer to us carries: a larger packet is not taken apart.
inline constexpr std::size_t RrefMaxPairs = 64;
inline constexpr std::size_t RrefMaxAnswerSize = RrefHeaderSize + RrefMaxPairs * RrefPairSize;

using RrefRequest = std::array<std::uint8_t, RrefRequestSize>;

// Raises vcl::Exception for a name that does not fit the field with its terminating zero.
RrefRequest MakeRrefRequest(std::uint32_t frequency, std::uint32_t index, std::string_view dataref);

struct RrefValue {
  std::uint32_t index;
  float value;
};

// The pairs of an answer; nothing for a packet that is not one: another header, shorter than one
// pair, a part-pair at the end, or more than RrefMaxPairs pairs.
std::optional<std::vector<RrefValue>> ParseRrefAnswer(std::span<const std::uint8_t> packet);
