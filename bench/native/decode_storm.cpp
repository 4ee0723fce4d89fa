// Decodes started faster than they can stop: a viewer and a preview each asked for a new
// decode every 20 ms of a 12000 x 12000 file of 199 scans, as a user holding an arrow key
// does. Prints the peak memory and the most threads alive beside their targets: every decode
// shares one budget, and each window's decodes run one after the other on one thread of its own.
// Linux only (it reads /proc/self/status).
//   ./build/native/bin/decode_storm_bench [starts]    (default 40)

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "background/BackgroundWork.h"
#include "background/BackgroundWorks.h"
#include "background/DecodeBudget.h"
#include "base/Bitmap.h"
#include "imaging/BackgroundDecode.h"
#include "pictures/HostileJpeg.h"

namespace {

using namespace std::chrono_literals;

long StatusKilobytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string name = field;
  while (std::getline(status, line))
    if (line.compare(0, name.size(), name) == 0) return std::atol(line.c_str() + name.size());
  return -1;
}

// The decode threads a window may have: the preview's and the viewer's, one each.
constexpr int kDecodeThreadsTarget = 2;
constexpr double kOverBudgetMegabytes = 64;

}  // namespace

int main(int argc, char** argv) {
  const int starts = argc > 1 ? std::max(1, std::atoi(argv[1])) : 40;
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "glimpso-decode-storm.jpg";
  std::ofstream(path, std::ios::binary) << testsupport::JpegWithRepeatedScans(12000, 12000, 198);

  std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
  const long idleKilobytes = StatusKilobytes("VmRSS:");
  const long idleThreads = StatusKilobytes("Threads:");
  long mostThreads = idleThreads;
  const auto sample = [&] { mostThreads = std::max(mostThreads, StatusKilobytes("Threads:")); };

  BackgroundWorks works;
  BackgroundTask<vcl::TBitmap> viewer({}, CapturePausing::Pauses, works);
  BackgroundTask<vcl::TBitmap> preview({}, CapturePausing::Pauses, works);
  const auto begin = std::chrono::steady_clock::now();
  for (int i = 0; i < starts; ++i) {
    if (i % 2 == 0)
      viewer.Start(FullSizeDecode(path.string()));
    else
      preview.Start(PreviewDecode(path.string(), 400, 300));
    for (int k = 0; k < 4; ++k) {
      std::this_thread::sleep_for(5ms);
      sample();
    }
  }
  while (!viewer.Wait(10ms) || !preview.Wait(10ms)) sample();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  vcl::TBitmap picture;
  std::string outcome = "both read";
  try {
    viewer.Take(picture);
    preview.Take(picture);
  } catch (const std::exception& e) {
    outcome = e.what();
  }

  const double peak = static_cast<double>(StatusKilobytes("VmHWM:") - idleKilobytes) / 1024;
  const double budget = static_cast<double>(PictureDecodeBudget().Total()) / (1 << 20);
  const long decodeThreads = mostThreads - idleThreads;
  std::printf(
      "%d starts 20 ms apart (viewer and preview in turn) of a 12000 x 12000 file of 199 scans: %s, %.1f s\n",
      starts, outcome.c_str(), seconds);
  std::printf(
      "peak memory over idle  %8.0f MB   target <= %.0f MB (the budget %.0f MB + %.0f MB)   ratio %.2f\n",
      peak, budget + kOverBudgetMegabytes, budget, kOverBudgetMegabytes,
      peak / (budget + kOverBudgetMegabytes));
  std::printf("decode threads alive   %8ld      target <= %d\n", decodeThreads, kDecodeThreadsTarget);
  std::filesystem::remove(path);
  return peak <= budget + kOverBudgetMegabytes && decodeThreads <= kDecodeThreadsTarget ? 0 : 1;
}
