#pragma once

// The stand-in's side of the link: a table of offsets like the simulator's, and the serving
// of one batch of records in the shared block.

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "FakeSimOptions.h"

inline constexpr std::size_t kBlockSize = 0x8000;

class FakeSimServer {
 public:
  explicit FakeSimServer(const FakeSimOptions& options);
  ~FakeSimServer();
  FakeSimServer(const FakeSimServer&) = delete;
  FakeSimServer& operator=(const FakeSimServer&) = delete;

  // Serves the batch in block (named blockName, for the log) and returns the reply for the
  // client. Reads past the table answer zeros; writes to the version words are only logged.
  std::uintptr_t Serve(std::span<std::byte, kBlockSize> block, const std::string& blockName);

 private:
  void Put(std::uint32_t offset, const void* data, std::size_t size);
  // The position words for now, on the circuit when one is flown.
  void PutPosition(std::uint64_t nowMs);
  void Log(const char* format, ...);
  void Spoil(std::span<std::byte, kBlockSize> block, const std::vector<std::size_t>& records);

  FakeSimOptions options_;
  std::vector<std::uint8_t> table_;
  std::uint32_t batches_ = 0;
  std::uint64_t startMs_ = 0;  // the circuit starts with the first batch
  std::FILE* log_ = nullptr;
};

// The simulator's 64-bit fixed-point words for a position in degrees.
std::int64_t LatitudeWords(double degrees);
std::int64_t LongitudeWords(double degrees);
