// Times the Google Earth archive of a folder of geotagged snapshots, as "Save map..." makes it
// once the file is chosen: every file's EXIF block read, the map made, each picture sized, the
// archive written through a temporary file and renamed into place; against the bare copy of
// the same pictures' bytes into one file. Alternates the two sides.
//   kmzbench [snaps] [kilobytes a picture] [repetitions]    (default 1000, 400 and 3)
// Prints the fastest time of each, the archive's size and the peak memory beyond the program
// before it; the folder is removed afterwards.
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/ApplicationTitle.h"
#include "forms/SnapMapCommand.h"
#include "imaging/ExifBlock.h"
#include "maps/KmzArchive.h"
#include "maps/SnapMap.h"
#include "util/FileReplacing.h"
#include "util/Files.h"
#include "vcl/Handles.h"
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

// A capture as Glimpso writes it, geotagged: JFIF, the EXIF block, then bytes standing for the
// tables and the picture, of no pattern a zip could shrink.
std::string SnapshotBytes(int number, std::size_t bytes) {
  ExifFacts facts;
  facts.width = 2560;
  facts.height = 1440;
  facts.software = "Glimpso";
  facts.description = "Flight of the benchmark";
  facts.localTime = {2026, 12, 16, 10 + number / 3600 % 12, number / 60 % 60, number % 60};
  facts.utcOffsetMinutes = 60;
  facts.utcTime = facts.localTime;
  facts.gps = GpsFix{40.0 + number * 0.001, -120.0 + number * 0.002, 3000.0 + number % 1000};
  std::string picture = "\xFF\xD8" + Marker(0xE0, std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14)) +
                        Marker(0xE1, MakeExifBlock(facts));
  unsigned state = 2463534242u + static_cast<unsigned>(number);
  while (picture.size() < bytes) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    picture += static_cast<char>(state);
  }
  return picture;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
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

double PeakMb() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return counters.PeakWorkingSetSize / (1024.0 * 1024.0);
}

}  // namespace

// The replacing file keeps its temporary file's name under the program's key meanwhile.
const char kTitle[] = "GlimpsoKmzBench";

int main(int argc, char** argv) {
  vcl::SetApplicationTitle(kTitle);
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
  const AirportTable airports(ParseAirportTable(ReadAll(GLIMPSO_SOURCE_DIR "/src/resources/Airports.txt")));
  const double idleMb = PeakMb();

  double archiveMs = 1e300, bareMs = 1e300, collectMs = 0, fitMs = 0;
  std::uint64_t archiveBytes = 0, pictureTotal = 0;
  std::size_t mapped = 0, pictures = 0;
  const std::string path = base + "map.kmz";
  for (int r = 0; r < 2 * repetitions; ++r) {
    const double start = NowMs();
    if ((r % 2 == 0) == (r / 2 % 2 == 0)) {
      SnapMap map = CollectSnapMap(
          names, [&](const std::string& name) { return ReadSnapExif(base + name); }, airports, false);
      const double collected = NowMs();
      FitKmzArchive(map, base, "map");
      const double fitted = NowMs();
      ReplacingFile archive(path, "Save map");
      WriteKmzArchive(archive, map, "map", base, ArchiveTime{2026, 12, 16, 12, 0, 0}, "Save map");
      archive.Commit();
      if (NowMs() - start < archiveMs) {
        collectMs = collected - start;
        fitMs = fitted - collected;
      }
      archiveMs = std::min(archiveMs, NowMs() - start);
      mapped = map.snaps.size();
      pictures = map.snaps.size() - map.picturesLeftOut;
      WIN32_FILE_ATTRIBUTE_DATA data{};
      GetFileAttributesExW(vcl::ToWide(path).c_str(), GetFileExInfoStandard, &data);
      archiveBytes = (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
      DeleteFileW(vcl::ToWide(path).c_str());
    } else {
      pictureTotal = BareCopy(base, names, base + "copy.bin");
      bareMs = std::min(bareMs, NowMs() - start);
    }
  }
  const double peakMb = PeakMb();
  for (const std::string& name : names) DeleteFileW(vcl::ToWide(base + name).c_str());
  RemoveDirectoryW(vcl::ToWide(folder).c_str());
  RegDeleteTreeA(HKEY_CURRENT_USER, (std::string("Software\\") + kTitle).c_str());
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
