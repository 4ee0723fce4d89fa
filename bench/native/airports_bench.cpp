#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <numbers>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "position/AirportTable.h"
#include "position/PositionTexts.h"

namespace {

const std::string& ShippedTable() {
  static const std::string bytes = [] {
    std::ifstream file(GLIMPSO_SOURCE_DIR "/src/resources/Airports.txt", std::ios::binary);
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

// Once per screenshot: the nearest of all airports, near Schiphol. Target: 10 microseconds at most.
void BM_FindNearestAirport(benchmark::State& state) {
  const AirportTable airports(ParseAirportTable(ShippedTable()));
  double longitude = 4.6;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FindNearestAirport(airports, 52.45, longitude));
    longitude = longitude < 5 ? longitude + 0.01 : 4.6;
  }
  state.counters["airports"] = static_cast<double>(airports.Count());
}
BENCHMARK(BM_FindNearestAirport)->Unit(benchmark::kMicrosecond);

// The same anywhere on the globe: positions spread evenly over the sphere, oceans and poles
// included, where the nearest airport is far and more of the table has to be looked at.
void BM_FindNearestAirportAnywhere(benchmark::State& state) {
  const AirportTable airports(ParseAirportTable(ShippedTable()));
  std::mt19937 random(20240611);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<std::pair<double, double>> positions(4096);
  for (auto& [latitude, longitude] : positions) {
    latitude = std::asin(2.0 * unit(random) - 1.0) * 180.0 / std::numbers::pi;
    longitude = 360.0 * unit(random) - 180.0;
  }
  std::size_t next = 0;
  for (auto _ : state) {
    const auto& [latitude, longitude] = positions[next++ % positions.size()];
    benchmark::DoNotOptimize(FindNearestAirport(airports, latitude, longitude));
  }
}
BENCHMARK(BM_FindNearestAirportAnywhere)->Unit(benchmark::kMicrosecond);

// Made once per start: the table's index over the parsed records.
void BM_MakeAirportTable(benchmark::State& state) {
  const std::vector<Airport> records = ParseAirportTable(ShippedTable());
  for (auto _ : state) benchmark::DoNotOptimize(AirportTable(records));
}
BENCHMARK(BM_MakeAirportTable)->Unit(benchmark::kMillisecond);

}  // namespace
