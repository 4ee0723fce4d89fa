// The map's own work on 10,000 snapshots, half of them geotagged, with the files' first bytes
// already in memory: every EXIF block read, the 5,000 positions ordered and their lines made with
// the shipped airport table, the document written. What "Save map..." adds to the system's file
// reads (bench/map.sh measures those under Wine). Target: 200 ms at most, a fifth of the
// command's 1 s.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "imaging/ExifBlock.h"
#include "maps/SnapMap.h"

namespace {

const AirportTable& Airports() {
  static const AirportTable table = [] {
    std::ifstream file(GLIMPSO_SOURCE_DIR "/src/resources/Airports.txt", std::ios::binary);
    if (!file) throw std::runtime_error("Airports: cannot open src/resources/Airports.txt");
    return AirportTable(ParseAirportTable(
        std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>())));
  }();
  return table;
}

std::string Marker(unsigned char code, const std::string& payload) {
  const std::size_t length = payload.size() + 2;
  return std::string{'\xFF', static_cast<char>(code), static_cast<char>(length >> 8),
                     static_cast<char>(length & 0xFF)} +
         payload;
}

void BM_SnapMap(benchmark::State& state) {
  const bool gpx = state.range(0) == 1;
  std::vector<std::string> names;
  std::map<std::string, std::string> heads;
  for (int i = 1; i <= 10000; ++i) {
    ExifFacts facts;
    facts.software = "Glimpso";
    facts.description = "Flight of the benchmark";
    facts.localTime = {2026, 12, 16, 10 + i / 3600 % 12, i / 60 % 60, i % 60};
    facts.utcOffsetMinutes = 60;
    if (i % 2 == 0) facts.gps = GpsFix{40.0 + i * 0.001, -120.0 + i * 0.002, 3000.0 + i % 1000};
    names.push_back("Glimpso-2026-dec-16-" + std::to_string(i) + ".jpg");
    heads[names.back()] = "\xFF\xD8" + Marker(0xE1, MakeExifBlock(facts)) + Marker(0xDA, "scan");
  }
  Airports();
  for (auto _ : state) {
    const SnapMap map = CollectSnapMap(
        names, [&](const std::string& name) { return ReadJpegExif(heads.at(name)); }, Airports(), false);
    benchmark::DoNotOptimize(WriteSnapMap(map, gpx ? MapFormat::Gpx : MapFormat::Kml, "map"));
  }
}
BENCHMARK(BM_SnapMap)->Arg(0)->Arg(1)->ArgName("gpx")->Unit(benchmark::kMillisecond);

}  // namespace
