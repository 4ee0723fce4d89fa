#include "capturebench/PipelineBench.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "base/Exception.h"
#include "capture/CaptureExif.h"
#include "capture/CapturePipeline.h"
#include "capture/MonitorGeometry.h"
#include "capture/Monitors.h"
#include "capturebench/BenchClock.h"
#include "capturebench/TempFolder.h"
#include "imaging/Antialias.h"
#include "imaging/ExifBlock.h"
#include "imaging/Jpegvclglue.h"
#include "imaging/WorkerPool.h"
#include "pictures/DesktopImage.h"
#include "settings/Settings.h"

namespace {

using bench::Lowest;
using bench::Median;
using bench::Stopwatch;

constexpr int kQuality = 90;

// The wall times of one measured case.
struct Series {
  std::vector<double> total;
};

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
  reinterpret_cast<std::vector<HMONITOR>*>(list)->push_back(monitor);
  return TRUE;
}

Monitors::Size VirtualScreen() {
  return {GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

// What the program's crop does with a bitmap of this size for the given list item, in words.
std::string DescribeCrop(int item, int width, int height) {
  std::vector<HMONITOR> monitors;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
  std::vector<std::optional<Monitors::Rect>> rects;
  for (HMONITOR monitor : monitors) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoA(monitor, &info))
      rects.push_back(Monitors::Rect{info.rcMonitor.left, info.rcMonitor.top, info.rcMonitor.right,
                                     info.rcMonitor.bottom});
    else
      rects.emplace_back();
  }
  const Monitors::CropPlan plan = Monitors::PlanCrop(item, rects, VirtualScreen(), {width, height});
  if (!plan.crop)
    return item == 0 ? "entire desktop, no crop" : "no crop, the bitmap is not the virtual screen";
  return "crop to monitor #" + std::to_string(item) + ", " + std::to_string(plan.crop->Width()) + "x" +
         std::to_string(plan.crop->Height());
}

// One capture as the program makes it once the bitmap is in hand; the copy it starts from is
// made before the clock starts, as the program gets a new bitmap from the clipboard. The
// pipeline is kept from one capture to the next, as the program keeps it.
void TimePipeline(const vcl::TBitmap& source, int item, const std::string& overlay, const std::string& folder,
                  CapturePipeline& pipeline, Series& series) {
  vcl::TBitmap capture;
  capture.Assign(source);
  CaptureSettings settings = CaptureSettingsFrom(Settings{}, "C:\\");
  settings.folder = folder;
  settings.prefix = "bench";
  settings.quality = kQuality;
  settings.monitorIndex = item;
  settings.overlay = overlay;
  settings.simulatorLine = false;
  std::string savedFile;

  const Stopwatch total;
  pipeline.Process(
      capture, settings, TakenAt{},
      [](const std::string& message) { throw vcl::Exception("CropToMonitor: " + message); }, savedFile);
  series.total.push_back(total.ElapsedMs());
  DeleteFileA(savedFile.c_str());
}

// SaveToJpgFile on the coding pool, or on the calling thread alone.
void TimePlainSave(const vcl::TBitmap& source, const std::string& folder, int n, Series& series,
                   bool oneThread = false) {
  SetCodingThreads(oneThread ? 1 : 0);
  vcl::TBitmap pixels;
  pixels.Assign(source);
  const std::string name = folder + (oneThread ? "one-thread-" : "plain-") + std::to_string(n) + ".jpg";
  const Stopwatch total;
  if (!SaveToJpgFile(pixels, name, kQuality, FileCreation::New))
    throw vcl::Exception("SaveToJpgFile: '" + name + "' exists already");
  series.total.push_back(total.ElapsedMs());
  DeleteFileA(name.c_str());
  SetCodingThreads(0);
}

// The same save with the block every capture carries, a position in it, made inside the timing.
void TimeSaveWithExif(const vcl::TBitmap& source, const std::string& folder, int n, Series& series) {
  vcl::TBitmap pixels;
  pixels.Assign(source);
  const std::string name = folder + "exif-" + std::to_string(n) + ".jpg";
  const Stopwatch total;
  ExifFacts facts = CaptureExifFacts(CaptureMomentNow(), "Glimpso capture benchmark");
  facts.width = pixels.Width();
  facts.height = pixels.Height();
  facts.gps = GpsFix{52.45, 4.6, 12345 * kMetresPerFoot};
  if (!SaveToJpgFile(pixels, name, kQuality, FileCreation::New, nullptr, MakeExifBlock(facts)))
    throw vcl::Exception("SaveToJpgFile: '" + name + "' exists already");
  series.total.push_back(total.ElapsedMs());
  DeleteFileA(name.c_str());
}

// What making one block costs, in microseconds: the mean of many.
double ExifBlockMicroseconds() {
  constexpr int kBlocks = 2000;
  std::size_t bytes = 0;
  const Stopwatch total;
  for (int i = 0; i < kBlocks; ++i) {
    ExifFacts facts = CaptureExifFacts(CaptureMomentNow(), "Glimpso capture benchmark");
    facts.gps = GpsFix{52.45, 4.6, 12345 * kMetresPerFoot};
    bytes += MakeExifBlock(facts).size();
  }
  const double each = total.ElapsedMs() * 1000 / kBlocks;
  return bytes ? each : 0;
}

void TimeHalfSize(vcl::TBitmap& source, Series& series) {
  vcl::TBitmap half;
  const Stopwatch total;
  HalfSize(source, half);
  series.total.push_back(total.ElapsedMs());
}

// A new bitmap whose every row is written once: what the first touch of new memory costs.
void TimeNewBitmap(int width, int height, Series& series) {
  const Stopwatch total;
  vcl::TBitmap bitmap(width, height);
  for (int y = 0; y < height; ++y) std::memset(bitmap.ScanLine(y), 0, bitmap.RowBytes());
  series.total.push_back(total.ElapsedMs());
}

const char* Verdict(double ratio, double target) {
  return ratio <= target ? "ok" : "OVER";
}

}  // namespace

bool RunPipelineBench(const PipelineBenchOptions& options) {
  const Monitors::Size screen = VirtualScreen();
  std::printf("Pipeline once the bitmap is in hand vs SaveToJpgFile alone (quality %d, full size)\n",
              kQuality);
  std::printf("  %d repetitions, cases interleaved; virtual screen %dx%d, %d monitor(s)\n",
              options.repetitions, screen.width, screen.height, GetSystemMetrics(SM_CMONITORS));
  std::printf("  target: pipeline / SaveToJpgFile <= %.2f (medians), judged for item 0 (the default)\n",
              options.target);
  bool withinTarget = true;
  for (const PipelineBenchOptions::Size& size : options.sizes) {
    vcl::TBitmap source = testsupport::MakeDesktopImage(size.width, size.height);
    const TempFolder folder("capturebench");
    Series item0, item1, plain, oneThread, halfSize, newHalf, newQuarter, exif;
    CapturePipeline pipeline0, pipeline1;
    for (int rep = 0; rep < options.repetitions; ++rep) {
      // Each repetition runs the cases in another order, so that no case always follows another.
      for (int k = 0; k < 8; ++k) {
        switch ((rep + k) % 8) {
          case 0:
            TimePipeline(source, 0, options.overlay, folder.Path(), pipeline0, item0);
            break;
          case 1:
            TimePipeline(source, 1, options.overlay, folder.Path(), pipeline1, item1);
            break;
          case 2:
            TimePlainSave(source, folder.Path(), rep, plain);
            break;
          case 3:
            TimeHalfSize(source, halfSize);
            break;
          case 4:
            TimeNewBitmap(size.width / 2, size.height / 2, newHalf);
            break;
          case 5:
            TimeNewBitmap(size.width / 4, size.height / 4, newQuarter);
            break;
          case 6:
            TimeSaveWithExif(source, folder.Path(), rep, exif);
            break;
          case 7:
            TimePlainSave(source, folder.Path(), rep, oneThread, true);
            break;
        }
      }
    }
    const double baseline = Median(plain.total), baselineBest = Lowest(plain.total);
    const double ratio0 = Median(item0.total) / baseline, ratio1 = Median(item1.total) / baseline;
    withinTarget &= ratio0 <= options.target;
    std::printf("  %dx%d%27s median      best\n", size.width, size.height, "");
    std::printf("    %-34s %7.2f ms %7.2f ms\n", "SaveToJpgFile (baseline)", baseline, baselineBest);
    std::printf("    %-34s %7.2f ms %7.2f ms   baseline (%d threads) / this %.2f  info\n",
                "SaveToJpgFile on one thread", Median(oneThread.total), Lowest(oneThread.total),
                CodingWorkers().Threads(), baseline / Median(oneThread.total));
    std::printf("    %-34s %7.2f ms %7.2f ms   ratio %.2f (best %.2f)  %s\n", "pipeline, item 0",
                Median(item0.total), Lowest(item0.total), ratio0, Lowest(item0.total) / baselineBest,
                Verdict(ratio0, options.target));
    std::printf("    %-34s %7.2f ms %7.2f ms   ratio %.2f (best %.2f)  info\n", "pipeline, item 1",
                Median(item1.total), Lowest(item1.total), ratio1, Lowest(item1.total) / baselineBest);
    const double exifRatio = Median(exif.total) / baseline;
    std::printf("    %-34s %7.2f ms %7.2f ms   ratio %.3f (best %.3f)  %s (target %.2f)\n",
                "SaveToJpgFile with the EXIF block", Median(exif.total), Lowest(exif.total), exifRatio,
                Lowest(exif.total) / baselineBest, Verdict(exifRatio, options.exifTarget),
                options.exifTarget);
    std::printf("      item 0: %s; item 1: %s\n", DescribeCrop(0, size.width, size.height).c_str(),
                DescribeCrop(1, size.width, size.height).c_str());
    std::printf(
        "    for comparison: HalfSize of the picture into a new bitmap %.2f ms; a new half-size bitmap\n"
        "      written once %.2f ms, a quarter-size one %.2f ms (the program keeps both between captures)\n",
        Median(halfSize.total), Median(newHalf.total), Median(newQuarter.total));
  }
  std::printf("  making one EXIF block with GPS tags: %.1f us\n", ExifBlockMicroseconds());
  std::fflush(stdout);
  return withinTarget;
}
