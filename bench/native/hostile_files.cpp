// What hostile JPEG files cost the "All snaps" preview and the actual-size viewer: memory over
// idle (peak resident set) and time until the reader gives up, each read in a fresh child
// process, with the coding pool at one thread and forced to 16 (more than this machine may
// have: what matters is what each band's reader holds). Crafted files: small headers declaring
// 26000 x 26000 pixels, a progressive file repeating one scan 2,000 times, a file of 900 APP15
// segments, a header followed by 60 MB of restart markers, 60 MB of random bytes and a 1.5 GB
// file of zeros; large real snapshots show that they still read. Prints each figure beside its
// target.
//   hostile_files_bench [folder]
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "background/WorkerPool.h"
#include "base/Exception.h"
#include "imaging/Jpegvclglue.h"
#include "imaging/ShrinkToFit.h"
#include "pictures/DesktopImage.h"
#include "pictures/HostileJpeg.h"

namespace fs = std::filesystem;

namespace {

constexpr int kPreviewWidth = 600, kPreviewHeight = 450;
constexpr double kCraftedMegabytes = 64, kCraftedSeconds = 0.2;

// A field of /proc/self/status in kB.
long StatusKilobytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::string(field).size()));
  return -1;
}

struct Figures {
  double megabytes;
  double seconds;
  char outcome[160];
};

// Reads the file in a child: its peak resident set over what it held before, and the time.
Figures Measure(const std::string& path, bool preview, int threads) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {-1, -1, "pipe failed"};
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    SetCodingThreads(threads);
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
    const long idle = StatusKilobytes("VmRSS:");
    Figures figures{};
    const auto start = std::chrono::steady_clock::now();
    vcl::TBitmap bitmap;
    try {
      if (preview)
        LoadJpgPreview(bitmap, path, kPreviewWidth, kPreviewHeight);
      else
        LoadFromJpgFile(bitmap, path);
      std::snprintf(figures.outcome, sizeof figures.outcome, "read, %d x %d", bitmap.Width(),
                    bitmap.Height());
    } catch (const vcl::Exception& e) {
      std::snprintf(figures.outcome, sizeof figures.outcome, "%s", e.what());
    }
    figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    figures.megabytes = static_cast<double>(StatusKilobytes("VmHWM:") - idle) / 1024;
    if (write(pipeEnds[1], &figures, sizeof figures) != sizeof figures) _exit(1);
    _exit(0);
  }
  close(pipeEnds[1]);
  Figures figures{-1, -1, "child failed"};
  if (read(pipeEnds[0], &figures, sizeof figures) != sizeof figures) figures = {-1, -1, "child failed"};
  close(pipeEnds[0]);
  waitpid(child, nullptr, 0);
  return figures;
}

std::string WriteBytes(const fs::path& folder, const std::string& name, const std::string& bytes) {
  const fs::path path = folder / name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path.string();
}

std::string WriteSnapshot(const fs::path& folder, const std::string& name, int width, int height) {
  vcl::TBitmap desktop = testsupport::MakeDesktopImage(width, height);
  const std::string path = (folder / name).string();
  SaveToJpgFile(desktop, path, 90);
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path folder = argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path() / "glimpso-hostile";
  fs::create_directories(folder / "random");
  const std::string bigName = (folder / "x.jpg").string();
  std::ofstream(bigName, std::ios::binary).close();
  fs::resize_file(bigName, std::uintmax_t{1536} << 20);  // sparse: costs no disk

  struct File {
    std::string label;
    std::string path;
    bool crafted;
  };
  const File files[] = {
      {"2,000 scans, 8192 x 8192",
       WriteBytes(folder, "scans.jpg", testsupport::JpegWithRepeatedScans(8192, 8192, 2000)), true},
      {"900 APP15 of 64 KB",
       WriteBytes(folder, "app15.jpg", testsupport::JpegWithAppSegments(1024, 1024, 900)), true},
      {"60 MB of restart markers",
       WriteBytes(folder, "restarts.jpg", testsupport::JpegHeaderThenRestartMarkers(1024, 1024, 60 << 20)),
       true},
      {"60 MB random, x.jpg", WriteBytes(folder, "random/x.jpg", testsupport::RandomBytes(60 << 20)), true},
      {"progressive 26000 x 26000",
       WriteBytes(folder, "progressive.jpg", testsupport::JpegDeclaringSize(26000, 26000, true)), true},
      {"baseline 26000 x 26000",
       WriteBytes(folder, "baseline.jpg", testsupport::JpegDeclaringSize(26000, 26000, false)), true},
      {"1.5 GB of zeros, x.jpg", bigName, true},
      {"snapshot 3840 x 2160", WriteSnapshot(folder, "4k.jpg", 3840, 2160), false},
      {"snapshot 11520 x 2160", WriteSnapshot(folder, "wide.jpg", 11520, 2160), false},
  };
  EndCodingWorkers();  // the writer's threads: a child of a fork has none of them
  std::printf("%-26s %-8s %7s %9s %9s  %-7s %s\n", "file", "reader", "threads", "MB", "s", "target",
              "outcome");
  bool allMet = true;
  for (const File& file : files) {
    for (const auto& [preview, threads] : {std::pair{true, 1}, {true, 16}, {false, 1}, {false, 16}}) {
      const Figures f = Measure(file.path, preview, threads);
      const bool met = !file.crafted ||
                       (f.megabytes >= 0 && f.megabytes <= kCraftedMegabytes && f.seconds <= kCraftedSeconds);
      allMet = allMet && met;
      std::printf("%-26s %-8s %7d %9.1f %9.3f  %-7s %.100s\n", file.label.c_str(),
                  preview ? "preview" : "viewer", threads, f.megabytes, f.seconds,
                  file.crafted ? (met ? "met" : "MISSED") : "-", f.outcome);
    }
  }
  std::printf(
      "target for crafted files: at most %.0f MB over idle and %.1f s before the message or the picture\n",
      kCraftedMegabytes, kCraftedSeconds);
  fs::remove(bigName);
  return allMet ? 0 : 1;
}
