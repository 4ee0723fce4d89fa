#pragma once

// What the benchmark programs under Wine share: the program's title, the clock, the peak
// memory, a file's bytes, and the first bytes of a capture as Glimpso writes it.

#include <windows.h>

#include <psapi.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "base/ApplicationTitle.h"
#include "imaging/ExifBlock.h"

namespace bench {

// The program's title, under whose registry key the map's replacing file keeps its temporary
// file's name while it writes; the key goes with the object.
class BenchProgram {
 public:
  explicit BenchProgram(std::string title) : title_(std::move(title)) { vcl::SetApplicationTitle(title_); }
  ~BenchProgram() { RegDeleteTreeA(HKEY_CURRENT_USER, ("Software\\" + title_).c_str()); }
  BenchProgram(const BenchProgram&) = delete;
  BenchProgram& operator=(const BenchProgram&) = delete;

 private:
  std::string title_;
};

inline double NowMs() {
  LARGE_INTEGER now{}, frequency{};
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The process's peak working set so far.
inline double PeakMb() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return counters.PeakWorkingSetSize / (1024.0 * 1024.0);
}

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string Marker(unsigned char code, const std::string& payload) {
  const std::size_t length = payload.size() + 2;
  return std::string{'\xFF', static_cast<char>(code), static_cast<char>(length >> 8),
                     static_cast<char>(length & 0xFF)} +
         payload;
}

// The start of the number-th capture of a flight, 2560x1440: SOI, JFIF and the EXIF block, with
// a position when geotagged; the tables and the picture follow.
inline std::string SnapshotHead(int number, bool geotagged) {
  ExifFacts facts;
  facts.width = 2560;
  facts.height = 1440;
  facts.software = "Glimpso";
  facts.description = "Flight of the benchmark";
  facts.localTime = {2026, 12, 16, 10 + number / 3600 % 12, number / 60 % 60, number % 60};
  facts.utcOffsetMinutes = 60;
  facts.utcTime = facts.localTime;
  if (geotagged) facts.gps = GpsFix{40.0 + number * 0.001, -120.0 + number * 0.002, 3000.0 + number % 1000};
  return "\xFF\xD8" + Marker(0xE0, std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14)) +
         Marker(0xE1, MakeExifBlock(facts));
}

}  // namespace bench
