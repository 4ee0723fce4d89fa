/*
 * Times turning the airport table's bytes into records, and finding the nearest airport in a table
 * made from them. Both benchmarks get the bytes from one function that reads the resource file
 * once and keeps them, so disk time stays outside the timed loops.
 */
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "position/AirportTable.h"
#include "position/PositionTexts.h"

namespace {

const std::string& ShippedTable() {
  static const std::string bytes = [] {
    std::ifstream file(GLIMPSO_SOURCE_DIR "/src/resources/Airports.txt", std::ios::binary);
    // Throwing here leaves the static unset, so the next call tries the file again.
    if (!file) throw std::runtime_error("ShippedTable: cannot open src/resources/Airports.txt");
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }();
  return bytes;
}

// Start-up: the whole table from the resource bytes. Target: 5 ms at most.
void BM_ParseAirportTable(benchmark::State& state) {
  const std::string& bytes = ShippedTable();
  for (auto _ : state) benchmark::DoNotOptimize(ParseAirportTable(bytes));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ParseAirportTable)->Unit(benchmark::kMillisecond);

// Once per screenshot: the nearest of all airports. Target: 30 microseconds at most.
void BM_FindNearestAirport(benchmark::State& state) {
  const AirportTable airports(ParseAirportTable(ShippedTable()));
  double longitude = 4.6;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FindNearestAirport(airports, 52.45, longitude));
    // Moves east in steps of 0.01 and returns to 4.6 on reaching 5, so that successive lookups
    // differ.
    longitude = longitude < 5 ? longitude + 0.01 : 4.6;
  }
  state.counters["airports"] = static_cast<double>(airports.Count());
}
BENCHMARK(BM_FindNearestAirport)->Unit(benchmark::kMicrosecond);

}  // namespace
