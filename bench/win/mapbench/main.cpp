// Times the map of a folder of many snapshots, as "Save map..." makes it once the file is chosen:
// every listed file's EXIF block read, the geotagged ones ordered and their lines made with the
// shipped airport table, the KML written and renamed into place; then the same with GPX.
//   mapbench [files] [repetitions]    (default 10000 and 5)
// Half the files carry a position. Prints the fastest time of each and the peak memory; the
// folder is removed afterwards.
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "forms/SnapMapCommand.h"
#include "imaging/ExifBlock.h"
#include "imaging/ExifGpsReader.h"
#include "maps/SnapMap.h"
#include "util/FileReplacing.h"
#include "util/Files.h"
#include "vcl/WideText.h"

namespace {

double NowMs() {
  LARGE_INTEGER now{}, frequency{};
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

std::string Marker(unsigned char code, const std::string& payload) {
  const std::size_t length = payload.size() + 2;
  return std::string{'\xFF', static_cast<char>(code), static_cast<char>(length >> 8),
                     static_cast<char>(length & 0xFF)} +
         payload;
}

// The first bytes of a capture as Glimpso writes it: JFIF, the EXIF block, then 20 KB standing
// for the tables and the picture.
std::string SnapshotBytes(int number, bool geotagged) {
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
         Marker(0xE1, MakeExifBlock(facts)) + Marker(0xDB, std::string(130, '\x01')) +
         std::string(20 * 1024, '\x55');
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The system's part alone: each file opened, its first bytes read, closed.
std::size_t BareReads(const std::string& folder, const std::vector<std::string>& names) {
  std::string head(kExifFirstBytes, '\0');
  std::size_t total = 0;
  for (const std::string& name : names) {
    HANDLE file = CreateFileW(vcl::ToWide(folder + "\\" + name).c_str(), GENERIC_READ, FILE_SHARE_READ,
                              nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) continue;
    DWORD read = 0;
    if (ReadFile(file, head.data(), static_cast<DWORD>(head.size()), &read, nullptr)) total += read;
    CloseHandle(file);
  }
  return total;
}

double PeakMb() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return counters.PeakWorkingSetSize / (1024.0 * 1024.0);
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int repetitions = argc > 2 ? std::atoi(argv[2]) : 5;
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::string folder =
      vcl::FromWide(std::wstring(temp) + L"glimpso-mapbench-" + std::to_wstring(GetCurrentProcessId()));
  CreateDirectoryW(vcl::ToWide(folder).c_str(), nullptr);
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "Glimpso-2026-dec-16-%05d.jpg", i);
    names.push_back(name);
    std::ofstream(folder + "\\" + name, std::ios::binary) << SnapshotBytes(i, i % 2 == 0);
  }
  const AirportTable airports(ParseAirportTable(ReadAll(GLIMPSO_SOURCE_DIR "/src/resources/Airports.txt")));
  const double idleMb = PeakMb();

  double best[2] = {1e300, 1e300}, bare = 1e300, collect = 1e300;
  std::size_t mapped = 0, bytes[2] = {};
  for (int r = 0; r < repetitions; ++r) {
    {
      const double start = NowMs();
      if (BareReads(folder, names) == 0) return 1;
      bare = std::min(bare, NowMs() - start);
    }
    for (int which = 0; which < 2; ++which) {
      const MapFormat format = (which == 0) == (r % 2 == 0) ? MapFormat::Kml : MapFormat::Gpx;
      const std::string path = folder + (format == MapFormat::Kml ? "\\map.kml" : "\\map.gpx");
      const double start = NowMs();
      const std::string base = WithTrailingBackslash(folder);
      const SnapMap map = CollectSnapMap(
          names, [&](const std::string& name) { return ReadSnapExif(base + name); }, airports, false);
      collect = std::min(collect, NowMs() - start);
      const std::string document = WriteSnapMap(map, format, "map");
      WriteFileReplacing(path, document, "Save map");
      const double ms = NowMs() - start;
      const int slot = format == MapFormat::Kml ? 0 : 1;
      best[slot] = std::min(best[slot], ms);
      bytes[slot] = document.size();
      mapped = map.snaps.size();
      DeleteFileW(vcl::ToWide(path).c_str());
    }
  }
  const double peakMb = PeakMb();
  for (const std::string& name : names) DeleteFileW(vcl::ToWide(folder + "\\" + name).c_str());
  RemoveDirectoryW(vcl::ToWide(folder).c_str());
  if (mapped != static_cast<std::size_t>(count / 2)) {
    std::fprintf(stderr, "mapbench: %zu of %d snapshots on the map\n", mapped, count / 2);
    return 1;
  }
  std::printf("files %d\nmapped %zu\nkml_ms %.1f\ngpx_ms %.1f\nkml_bytes %zu\ngpx_bytes %zu\n", count, mapped,
              best[0], best[1], bytes[0], bytes[1]);
  std::printf("bare_read_ms %.1f\ncollect_ms %.1f\n", bare, collect);
  std::printf("idle_mb %.1f\npeak_mb %.1f\n", idleMb, peakMb);
  return 0;
}
