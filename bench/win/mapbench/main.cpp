// Times "Save map..." on a folder of many snapshots, from Save to the status text, as the command
// runs it on its worker (MakeAndWriteSnapMap): every listed file's EXIF block read, the
// geotagged ones ordered and their lines made with the shipped airport table, the flights of the
// folder's track read and cut, the map written and renamed into place; KML and GPX alternating.
//   mapbench [files] [repetitions] [track hours]    (default 10000, 5 and 0)
// Without a track, half the files carry a position; with one, every file does, ten seconds
// apart from midnight UTC on, and the folder holds the track files of that many hours at one fix
// a second. Prints the fastest time of each and the peak memory beyond the program with the
// listing; the folder is removed afterwards.
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cmath>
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
#include "track/TrackFile.h"
#include "track/UtcTime.h"
#include "util/Files.h"
#include "vcl/WideText.h"

namespace {

using bench::Marker;
using bench::NowMs;
using bench::PeakMb;
using bench::ReadAll;

constexpr std::int64_t kMidnight = 1798848000;  // 2027-01-02T00:00:00Z

// A flight east along the 52nd parallel at some 120 knots, a fix a second.
TrackFix FixAt(std::int64_t second) {
  const double t = static_cast<double>(second - kMidnight);
  return {second,
          52.0 + 0.01 * std::sin(t / 600.0),
          -60.0 + t * 0.0009,
          3000.0 + 500.0 * std::sin(t / 900.0),
          {},
          90.0,
          120.0};
}

CalendarTime CalendarOf(std::int64_t utcSeconds) {
  const std::string iso = IsoUtcText(utcSeconds);  // "2027-01-02T10:12:00Z"
  return {std::stoi(iso.substr(0, 4)),  std::stoi(iso.substr(5, 2)),  std::stoi(iso.substr(8, 2)),
          std::stoi(iso.substr(11, 2)), std::stoi(iso.substr(14, 2)), std::stoi(iso.substr(17, 2))};
}

// The first bytes of a capture as Glimpso writes it: JFIF, the EXIF block, then 20 KB standing
// for the tables and the picture.
std::string SnapshotBytes(int number, bool geotagged, bool alongTrack) {
  ExifFacts facts;
  facts.width = 2560;
  facts.height = 1440;
  facts.software = "Glimpso";
  facts.description = "Flight of the benchmark";
  if (alongTrack) {
    const TrackFix fix = FixAt(kMidnight + number * 10);
    facts.localTime = facts.utcTime = CalendarOf(fix.utcSeconds);
    facts.gps = GpsFix{fix.latitude, fix.longitude, 1000.0};
  } else {
    facts.localTime = {2026, 12, 16, 10 + number / 3600 % 12, number / 60 % 60, number % 60};
    facts.utcOffsetMinutes = 60;
    facts.utcTime = facts.localTime;
    if (geotagged) facts.gps = GpsFix{40.0 + number * 0.001, -120.0 + number * 0.002, 3000.0 + number % 1000};
  }
  return "\xFF\xD8" + Marker(0xE0, std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14)) +
         Marker(0xE1, MakeExifBlock(facts)) + Marker(0xDB, std::string(130, '\x01')) +
         std::string(20 * 1024, '\x55');
}

// The track files of that many hours from midnight on, one a UTC day; their names.
std::vector<std::string> WriteTrack(const std::string& folder, int hours) {
  std::vector<std::string> files;
  std::ofstream out;
  for (std::int64_t at = kMidnight; at < kMidnight + hours * 3600; ++at) {
    if ((at - kMidnight) % 86400 == 0) {
      files.push_back(folder + "\\" + TrackFileName(at));
      out = std::ofstream(files.back(), std::ios::binary);
      out << kTrackFileHeader << "\r\n";
    }
    out << TrackLine(FixAt(at));
  }
  return files;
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

std::size_t FileBytes(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(vcl::ToWide(path).c_str(), GetFileExInfoStandard, &data)) return 0;
  return static_cast<std::size_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
}

}  // namespace

int main(int argc, char** argv) {
  const bench::BenchProgram program("GlimpsoMapBench");
  const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
  const int repetitions = argc > 2 ? std::atoi(argv[2]) : 5;
  const int trackHours = argc > 3 ? std::atoi(argv[3]) : 0;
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
    std::ofstream(folder + "\\" + name, std::ios::binary) << SnapshotBytes(i, i % 2 == 0, trackHours > 0);
  }
  const std::vector<std::string> trackFiles = WriteTrack(folder, trackHours);
  SnapMapWork work{folder,
                   names,
                   AirportTable(ParseAirportTable(ReadAll(GLIMPSO_SOURCE_DIR "/src/resources/Airports.txt"))),
                   false,
                   {}};
  const double idleMb = PeakMb();

  const std::atomic<bool> goOn = false;
  double best[2] = {1e300, 1e300}, bare = 1e300;
  std::size_t bytes[2] = {};
  std::string status[2];
  for (int r = 0; r < repetitions; ++r) {
    {
      const double start = NowMs();
      if (BareReads(folder, names) == 0) return 1;
      bare = std::min(bare, NowMs() - start);
    }
    for (int which = 0; which < 2; ++which) {
      const MapFormat format = (which == 0) == (r % 2 == 0) ? MapFormat::Kml : MapFormat::Gpx;
      const int slot = format == MapFormat::Kml ? 0 : 1;
      work.choice = {folder + (format == MapFormat::Kml ? "\\map.kml" : "\\map.gpx"), format};
      const double start = NowMs();
      status[slot] = MakeAndWriteSnapMap(work, goOn, goOn);
      best[slot] = std::min(best[slot], NowMs() - start);
      bytes[slot] = FileBytes(work.choice.path);
      DeleteFileW(vcl::ToWide(work.choice.path).c_str());
    }
  }
  const double peakMb = PeakMb();
  for (const std::string& name : names) DeleteFileW(vcl::ToWide(folder + "\\" + name).c_str());
  for (const std::string& file : trackFiles) DeleteFileW(vcl::ToWide(file).c_str());
  RemoveDirectoryW(vcl::ToWide(folder).c_str());
  const int mapped = trackHours > 0 ? count : count / 2;
  const std::string expected =
      "Map of " + std::to_string(mapped) + " snaps" + (trackHours > 0 ? " and 1 flight" : "");
  for (const std::string& text : status)
    if (text.rfind(expected + " saved to ", 0) != 0) {
      std::fprintf(stderr, "mapbench: \"%s\", not \"%s saved to ...\"\n", text.c_str(), expected.c_str());
      return 1;
    }
  std::printf("files %d\nmapped %d\ntrack_hours %d\nkml_ms %.1f\ngpx_ms %.1f\nkml_bytes %zu\ngpx_bytes %zu\n",
              count, mapped, trackHours, best[0], best[1], bytes[0], bytes[1]);
  std::printf("bare_read_ms %.1f\nidle_mb %.1f\npeak_mb %.1f\n", bare, idleMb, peakMb);
  return 0;
}
