// Times the map of a folder of many snapshots, as "Save map..." makes it once the file is chosen:
// every listed file's EXIF block read, the geotagged ones ordered and their lines made with the
// shipped airport table, the KML written and renamed into place; then the same with GPX.
//   mapbench [files] [repetitions]    (default 10000 and 5)
// Half the files carry a position. Prints the fastest time of each and the peak memory; the
// folder is removed afterwards.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/BenchSupport.h"
#include "forms/SnapMapCommand.h"
#include "imaging/ExifBlock.h"
#include "imaging/ExifGpsReader.h"
#include "maps/SnapMap.h"
#include "util/FileReplacing.h"
#include "util/Files.h"
#include "vcl/WideText.h"

namespace {

// The first bytes of a capture as Glimpso writes it: JFIF, the EXIF block, then 20 KB standing
// for the tables and the picture.
std::string SnapshotBytes(int number, bool geotagged) {
  return bench::SnapshotHead(number, geotagged) + bench::Marker(0xDB, std::string(130, '\x01')) +
         std::string(20 * 1024, '\x55');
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

}  // namespace

int main(int argc, char** argv) {
  const bench::BenchProgram program("GlimpsoMapBench");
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
  const AirportTable airports(
      ParseAirportTable(bench::ReadAll(GLIMPSO_SOURCE_DIR "/src/resources/Airports.txt")));
  const double idleMb = bench::PeakMb();

  double best[2] = {1e300, 1e300}, bare = 1e300, collect = 1e300;
  std::size_t mapped = 0, bytes[2] = {};
  for (int r = 0; r < repetitions; ++r) {
    {
      const double start = bench::NowMs();
      if (BareReads(folder, names) == 0) return 1;
      bare = std::min(bare, bench::NowMs() - start);
    }
    for (int which = 0; which < 2; ++which) {
      const MapFormat format = (which == 0) == (r % 2 == 0) ? MapFormat::Kml : MapFormat::Gpx;
      const std::string path = folder + (format == MapFormat::Kml ? "\\map.kml" : "\\map.gpx");
      const double start = bench::NowMs();
      const std::string base = WithTrailingBackslash(folder);
      const SnapMap map = CollectSnapMap(
          names, [&](const std::string& name) { return ReadSnapExif(base + name); }, airports, false);
      collect = std::min(collect, bench::NowMs() - start);
      const std::string document = WriteSnapMap(map, format, "map");
      WriteFileReplacing(path, document, "Save map");
      const double ms = bench::NowMs() - start;
      const int slot = format == MapFormat::Kml ? 0 : 1;
      best[slot] = std::min(best[slot], ms);
      bytes[slot] = document.size();
      mapped = map.snaps.size();
      DeleteFileW(vcl::ToWide(path).c_str());
    }
  }
  const double peakMb = bench::PeakMb();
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
