#include "FakeSimServer.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <stdexcept>

#include "common/CircuitRoute.h"

namespace {

constexpr std::size_t kTableSize = 0x10000;
constexpr std::uint32_t kFsuipcVersionOffset = 0x3304;
constexpr std::uint32_t kFsVersionOffset = 0x3308;
constexpr std::uint32_t kAltitudeOffset = 0x3324;
constexpr std::uint32_t kLatitudeOffset = 0x560;
constexpr std::uint32_t kLongitudeOffset = 0x568;

constexpr std::uint32_t kRead = 1;
constexpr std::uint32_t kWrite = 2;
constexpr std::uint32_t kForeignKind = 7;

std::uint32_t Word(std::span<const std::byte> block, std::size_t at) {
  std::uint32_t value;
  std::memcpy(&value, block.data() + at, 4);
  return value;
}

void SetWord(std::span<std::byte> block, std::size_t at, std::uint32_t value) {
  std::memcpy(block.data() + at, &value, 4);
}

// High word: the whole units, floored; low word: the fraction in 1/2^32.
std::int64_t FixedPoint(double units) {
  const double whole = std::floor(units);
  const double high = std::fmax(-2147483648.0, std::fmin(2147483647.0, whole));
  const auto low = static_cast<std::uint32_t>(std::fmin(4294967295.0, (units - whole) * 4294967296.0));
  const auto bits = (static_cast<std::uint64_t>(static_cast<std::int64_t>(high)) << 32) | low;
  return static_cast<std::int64_t>(bits);
}

}  // namespace

std::int64_t LatitudeWords(double degrees) {
  return FixedPoint(degrees * 10001750.0 / 90.0);
}
std::int64_t LongitudeWords(double degrees) {
  return FixedPoint(degrees * 4294967295.0 / 360.0);
}

FakeSimServer::FakeSimServer(const FakeSimOptions& options) : options_(options), table_(kTableSize) {
  Put(kFsuipcVersionOffset, &options.FsuipcVersion, 4);
  Put(kFsVersionOffset, &options.FsVersion, 4);
  Put(kAltitudeOffset, &options.Altitude, 4);
  PutPosition(0);
  if (!options.LogFile.empty()) {
    log_ = std::fopen(options.LogFile.c_str(), "w");
    if (!log_) throw std::runtime_error("fakesim: cannot write the log file " + options.LogFile);
  }
}

FakeSimServer::~FakeSimServer() {
  if (log_) std::fclose(log_);
}

void FakeSimServer::Put(std::uint32_t offset, const void* data, std::size_t size) {
  std::memcpy(table_.data() + offset, data, size);
}

void FakeSimServer::PutPosition(std::uint64_t nowMs) {
  CircuitPoint at{options_.Latitude, options_.Longitude, 0, 0, 0};
  if (options_.CircuitKnots > 0) {
    if (startMs_ == 0) startMs_ = nowMs;
    at = CircuitAt(static_cast<double>(nowMs - startMs_) / 1000.0, options_.Latitude, options_.Longitude,
                   options_.CircuitKnots);
  }
  const std::int64_t latitude = LatitudeWords(at.latitude);
  const std::int64_t longitude = LongitudeWords(at.longitude);
  Put(kLatitudeOffset, &latitude, 8);
  Put(kLongitudeOffset, &longitude, 8);
}

void FakeSimServer::Log(const char* format, ...) {
  if (!log_) return;
  va_list arguments;
  va_start(arguments, format);
  std::vfprintf(log_, format, arguments);
  va_end(arguments);
  std::fputc('\n', log_);
  std::fflush(log_);  // the tests may end this process at any time
}

std::uintptr_t FakeSimServer::Serve(std::span<std::byte, kBlockSize> block, const std::string& blockName) {
  ++batches_;
  if (options_.CircuitKnots > 0) PutPosition(GetTickCount64());
  Log("batch %u %s", static_cast<unsigned>(batches_), blockName.c_str());

  std::vector<std::size_t> records;
  std::size_t at = 0;
  while (at + 12 <= kBlockSize) {
    const std::uint32_t kind = Word(block, at);
    const std::uint32_t offset = Word(block, at + 4);
    const std::uint32_t size = Word(block, at + 8);
    if (kind == kRead) {
      if (at + 16 > kBlockSize || size > kBlockSize - at - 16) break;
      std::byte* data = block.data() + at + 16;
      std::memset(data, 0, size);
      if (!options_.Zeros && offset < kTableSize)
        std::memcpy(data, table_.data() + offset, std::min<std::size_t>(size, kTableSize - offset));
      Log("read %X %u", offset, size);
      records.push_back(at);
      at += 16 + size;
    } else if (kind == kWrite) {
      if (size > kBlockSize - at - 12) break;
      const std::byte* data = block.data() + at + 12;
      std::string bytes;
      for (std::uint32_t i = 0; i < size && i < 64; ++i) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(data[i]));
        bytes += hex;
      }
      Log("write %X %u %s", offset, size, bytes.c_str());
      const bool versionWords =
          offset < kFsVersionOffset + 4 && offset + std::uint64_t{size} > kFsuipcVersionOffset;
      if (!versionWords && offset < kTableSize && size <= kTableSize - offset) Put(offset, data, size);
      records.push_back(at);
      at += 12 + size;
    } else {
      break;
    }
  }

  if (options_.GarbageMode != Garbage::None && batches_ >= options_.GarbageFrom) Spoil(block, records);
  return batches_ >= options_.ReplyFrom ? options_.Reply : 1;
}

void FakeSimServer::Spoil(std::span<std::byte, kBlockSize> block, const std::vector<std::size_t>& records) {
  switch (options_.GarbageMode) {
    case Garbage::None:
      break;
    case Garbage::Kind:
      for (std::size_t at : records) SetWord(block, at, kForeignKind);
      break;
    case Garbage::Tail:
      if (!records.empty()) SetWord(block, records.back(), kForeignKind);
      break;
    case Garbage::Size:
    case Garbage::Huge:
    case Garbage::Number:
      for (std::size_t at : records) {
        if (Word(block, at) != kRead) continue;
        if (options_.GarbageMode == Garbage::Size) SetWord(block, at + 8, Word(block, at + 8) + 4);
        if (options_.GarbageMode == Garbage::Huge) SetWord(block, at + 8, 0xFFFFFFF0);
        if (options_.GarbageMode == Garbage::Number) SetWord(block, at + 12, 0x0040F000);
      }
      break;
    case Garbage::Fill:
      std::memset(block.data(), 0xAB, block.size());
      break;
  }
  Log("spoiled");
}
