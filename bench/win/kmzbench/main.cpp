// Times the Google Earth archive of a folder of geotagged snapshots, as "Save map..." makes it
// once the file is chosen: every file's EXIF block read, the map made, each picture sized from that read, the
// archive written through a temporary file and renamed into place; against the bare copy of
// the same pictures' bytes into one file. Alternates the two sides.
//   kmzbench [snaps] [kilobytes a picture] [repetitions]    (default 1000, 400 and 3)
// Prints the fastest time of each, the archive's size and the peak memory beyond the program
// before it; the folder is removed afterwards.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/BenchSupport.h"
#include "forms/SnapMapCommand.h"
#include "imaging/ExifBlock.h"
#include "maps/KmzArchive.h"
#include "maps/SnapMap.h"
#include "util/FileReplacing.h"
#include "util/Files.h"
#include "vcl/Handles.h"
#include "vcl/WideText.h"

namespace {

// A capture as Glimpso writes it, geotagged: JFIF, the EXIF block, then bytes standing for the
// tables and the picture, of no pattern a zip could shrink.
std::string SnapshotBytes(int number, std::size_t bytes) {
  std::string picture = bench::SnapshotHead(number, true);
  unsigned state = 2463534242u + static_cast<unsigned>(number);
  while (picture.size() < bytes) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    picture += static_cast<char>(state);
  }
  return picture;
}

// The system's part alone: every picture's bytes copied into one file, 256 KB at a time.
std::uint64_t BareCopy(const std::string& folder, const std::vector<std::string>& names,
                       const std::string& to) {
  vcl::UniqueFile out(CreateFileW(vcl::ToWide(to).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
  std::vector<char> chunk(256 * 1024);
  std::uint64_t total = 0;
  for (const std::string& name : names) {
    vcl::UniqueFile in(CreateFileW(vcl::ToWide(folder + name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                   OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    DWORD read = 0, written = 0;
    while (ReadFile(in.get(), chunk.data(), static_cast<DWORD>(chunk.size()), &read, nullptr) && read > 0) {
      WriteFile(out.get(), chunk.data(), read, &written, nullptr);
      total += written;
    }
  }
  FlushFileBuffers(out.get());
  out.reset();
  DeleteFileW(vcl::ToWide(to).c_str());
  return total;
}

}  // namespace

int main(int argc, char** argv) {
  const bench::BenchProgram program("GlimpsoKmzBench");
  const int count = argc > 1 ? std::atoi(argv[1]) : 1000;
  const std::size_t pictureBytes = (argc > 2 ? std::atoi(argv[2]) : 400) * std::size_t{1024};
  const int repetitions = argc > 3 ? std::atoi(argv[3]) : 3;
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::string folder =
      vcl::FromWide(std::wstring(temp) + L"glimpso-kmzbench-" + std::to_wstring(GetCurrentProcessId()));
  CreateDirectoryW(vcl::ToWide(folder).c_str(), nullptr);
  const std::string base = WithTrailingBackslash(folder);
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "Glimpso-2026-dec-16-%05d.jpg", i);
    names.push_back(name);
    std::ofstream(base + name, std::ios::binary) << SnapshotBytes(i, pictureBytes);
  }
  const AirportTable airports(
      ParseAirportTable(bench::ReadAll(GLIMPSO_SOURCE_DIR "/src/resources/Airports.txt")));
  const double idleMb = bench::PeakMb();

  double archiveMs = 1e300, bareMs = 1e300, collectMs = 0, fitMs = 0;
  std::uint64_t archiveBytes = 0, pictureTotal = 0;
  std::size_t mapped = 0, pictures = 0;
  const std::string path = base + "map.kmz";
  for (int r = 0; r < 2 * repetitions; ++r) {
    const double start = bench::NowMs();
    if ((r % 2 == 0) == (r / 2 % 2 == 0)) {
      std::unordered_map<std::string, std::uint64_t> sizes;
      SnapMap map = CollectSnapMap(
          names,
          [&](const std::string& name) {
            std::optional<std::uint64_t> bytes;
            ExifSnapFacts facts = ReadSnapExif(base + name, &bytes);
            if (bytes) sizes.emplace(name, *bytes);
            return facts;
          },
          airports, false);
      const double collected = bench::NowMs();
      FitKmzArchive(map, "map", [&](const std::string& name) { return std::optional(sizes.at(name)); });
      const double fitted = bench::NowMs();
      ReplacingFile archive(path, "Save map");
      WriteKmzArchive(archive, map, "map", base, ArchiveTime{2026, 12, 16, 12, 0, 0}, "Save map");
      archive.Commit();
      if (bench::NowMs() - start < archiveMs) {
        collectMs = collected - start;
        fitMs = fitted - collected;
      }
      archiveMs = std::min(archiveMs, bench::NowMs() - start);
      mapped = map.snaps.size();
      pictures = map.snaps.size() - map.picturesLeftOut;
      WIN32_FILE_ATTRIBUTE_DATA data{};
      GetFileAttributesExW(vcl::ToWide(path).c_str(), GetFileExInfoStandard, &data);
      archiveBytes = (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
      DeleteFileW(vcl::ToWide(path).c_str());
    } else {
      pictureTotal = BareCopy(base, names, base + "copy.bin");
      bareMs = std::min(bareMs, bench::NowMs() - start);
    }
  }
  const double peakMb = bench::PeakMb();
  for (const std::string& name : names) DeleteFileW(vcl::ToWide(base + name).c_str());
  RemoveDirectoryW(vcl::ToWide(folder).c_str());
  if (mapped != static_cast<std::size_t>(count) || pictures != mapped) {
    std::fprintf(stderr, "kmzbench: %zu of %d snapshots on the map, %zu pictures\n", mapped, count, pictures);
    return 1;
  }
  std::printf("snaps %d\npicture_bytes %zu\narchive_ms %.1f\nbare_copy_ms %.1f\n", count, pictureBytes,
              archiveMs, bareMs);
  std::printf("collect_ms %.1f\nfit_ms %.1f\n", collectMs, fitMs);
  std::printf("archive_bytes %llu\npictures_bytes %llu\nidle_mb %.1f\npeak_mb %.1f\n",
              static_cast<unsigned long long>(archiveBytes), static_cast<unsigned long long>(pictureTotal),
              idleMb, peakMb);
  return 0;
}
