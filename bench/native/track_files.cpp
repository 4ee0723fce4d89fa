// What the flight's track costs the map: a track file of 1 GB (a day of sound fixes, then the
// same fix again and again) and one of 1 GB of junk, each read in a fresh child process (peak
// resident set over idle, against the target of 64 MB, and the time); then a folder of 10,000
// snapshots with 30 hours of track at one fix a second: the track files read, the flights cut and
// named, the snapshots collected and the map written (GPX and KML), against the target of 1 s.
//   track_files_bench [folder]
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "imaging/ExifBlock.h"
#include "maps/FlightMap.h"
#include "maps/SnapMap.h"
#include "track/TrackFile.h"
#include "track/UtcTime.h"

namespace fs = std::filesystem;

namespace {

constexpr std::int64_t kDay = 1798848000;  // 2027-01-02T00:00:00Z
constexpr double kTargetMegabytes = 64, kTargetSeconds = 1.0;

long StatusKilobytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
  return -1;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TrackFix FixAt(std::int64_t second) {
  // A circle of some 2 nm around Schiphol, a lap every six minutes, climbing and descending.
  const double angle = static_cast<double>(second % 360) / 360.0 * 6.283185307179586;
  return {second,
          52.308 + 0.033 * std::cos(angle),
          4.764 + 0.054 * std::sin(angle),
          3000.0 + static_cast<double>(second % 600),
          {},
          std::fmod(angle * 57.29578 + 90, 360.0),
          120.0};
}

// A day's file of one fix a second from the start of the day to count fixes.
void WriteDay(const std::string& path, std::int64_t dayStart, std::int64_t fixes) {
  std::ofstream out(path, std::ios::binary);
  out << kTrackFileHeader << "\r\n";
  for (std::int64_t i = 0; i < fixes; ++i) out << TrackLine(FixAt(dayStart + i));
}

// Reads the file in a child: peak resident set over idle, time, fixes kept.
void MeasureRead(const std::string& what, const std::string& path) {
  int ends[2];
  if (pipe(ends) != 0) return;
  if (fork() == 0) {
    close(ends[0]);
    std::ofstream("/proc/self/clear_refs") << "5";
    const long idle = StatusKilobytes("VmRSS:");
    const auto start = std::chrono::steady_clock::now();
    const std::size_t fixes = ReadTrackFile(path, UtcDayOf(kDay)).size();
    const double figures[3] = {(StatusKilobytes("VmHWM:") - idle) / 1024.0, SecondsSince(start),
                               static_cast<double>(fixes)};
    (void)!write(ends[1], figures, sizeof figures);
    _exit(0);
  }
  close(ends[1]);
  double figures[3] = {-1, -1, -1};
  (void)!read(ends[0], figures, sizeof figures);
  close(ends[0]);
  wait(nullptr);
  std::printf("%-44s %7.1f MB over idle (target %.0f)  %6.2f s  %6.0f fixes kept\n", what.c_str(), figures[0],
              kTargetMegabytes, figures[1], figures[2]);
}

std::string Marker(unsigned char code, const std::string& payload) {
  const std::size_t length = payload.size() + 2;
  return std::string{'\xFF', static_cast<char>(code), static_cast<char>(length >> 8),
                     static_cast<char>(length & 0xFF)} +
         payload;
}

const AirportTable& Airports() {
  static const AirportTable table = [] {
    std::ifstream file(GLIMPSO_SOURCE_DIR "/src/resources/Airports.txt", std::ios::binary);
    if (!file) throw std::runtime_error("Airports: cannot open src/resources/Airports.txt");
    return AirportTable(ParseAirportTable(
        std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>())));
  }();
  return table;
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "glimpso-track-bench";
  fs::create_directories(folder);
  const std::string day = (folder / TrackFileName(kDay)).string();

  // 1 GB: a day of sound fixes, then its last fix repeated.
  WriteDay(day, kDay, 86400);
  {
    std::ofstream out(day, std::ios::binary | std::ios::app);
    const std::string again = TrackLine(FixAt(kDay + 86399));
    std::string block;
    while (block.size() < (1 << 20)) block += again;
    for (std::uintmax_t size = fs::file_size(day); size < (1ull << 30); size += block.size()) out << block;
  }
  MeasureRead("1 GB: a day of fixes, then one fix repeated", day);
  {
    std::ofstream out(day, std::ios::binary | std::ios::trunc);
    std::string block(1 << 20, '\0');
    unsigned state = 1;
    for (char& c : block) c = static_cast<char>((state = state * 1103515245 + 12345) >> 16);
    for (int i = 0; i < 1024; ++i) out.write(block.data(), static_cast<std::streamsize>(block.size()));
  }
  std::printf("(the junk file: %.0f MB)\n", fs::file_size(day) / 1048576.0);
  MeasureRead("1 GB of junk", day);

  // 30 hours of track over two days' files, 10,000 snapshots a few seconds apart in them.
  WriteDay(day, kDay, 86400);
  WriteDay((folder / TrackFileName(kDay + 86400)).string(), kDay + 86400, 6 * 3600);
  std::vector<std::string> names;
  std::vector<ExifSnapFacts> facts;
  for (int i = 0; i < 10000; ++i) {
    const std::int64_t at = kDay + i * 10;
    ExifFacts exif;
    exif.software = "Glimpso";
    const std::string iso = IsoUtcText(at);
    exif.localTime = {std::stoi(iso.substr(0, 4)),  std::stoi(iso.substr(5, 2)),
                      std::stoi(iso.substr(8, 2)),  std::stoi(iso.substr(11, 2)),
                      std::stoi(iso.substr(14, 2)), std::stoi(iso.substr(17, 2))};
    const TrackFix fix = FixAt(at);
    exif.gps = GpsFix{fix.latitude, fix.longitude, 1000.0};
    names.push_back("Snap-" + std::to_string(i) + ".jpg");
    facts.push_back(ReadJpegExif("\xFF\xD8" + Marker(0xE1, MakeExifBlock(exif)) + Marker(0xDA, "scan")));
  }
  Airports();
  for (const MapFormat format : {MapFormat::Gpx, MapFormat::Kml}) {
    const auto start = std::chrono::steady_clock::now();
    const std::atomic<bool> cancel = false;
    std::vector<Flight> flights = ReadMapFlights(folder.string() + "/", facts, cancel);
    std::size_t next = 0;
    SnapMap map = CollectSnapMap(
        names, [&](const std::string&) { return facts[next++]; }, Airports(), false);
    AddMapFlights(map, std::move(flights), Airports());
    const std::string document = WriteSnapMap(map, format, "map");
    const double seconds = SecondsSince(start);
    std::printf("%-44s %6.3f s (target %.1f)  ratio %.2f  %zu flights, %.1f MB written, peak %.0f MB\n",
                format == MapFormat::Gpx ? "map, 10,000 snaps, 30 h of track, GPX" : "the same, KML", seconds,
                kTargetSeconds, seconds / kTargetSeconds, map.flights.size(), document.size() / 1e6,
                StatusKilobytes("VmHWM:") / 1024.0);
  }
  fs::remove_all(folder);
  return 0;
}
