// The preview of a snapshot for the "All snaps" page: the reduced decode against a full decode
// followed by halving, which gives the same picture.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "background/WorkerPool.h"
#include "imaging/Jpegvclglue.h"
#include "imaging/ShrinkToFit.h"
#include "pictures/DesktopImage.h"

namespace fs = std::filesystem;

namespace {

// The preview area of the page in a main window of common size.
constexpr int kAreaWidth = 600, kAreaHeight = 450;

std::string SnapshotFor(const benchmark::State& state) {
  const fs::path folder = fs::temp_directory_path() / "glimpso-bench";
  fs::create_directories(folder);
  const std::string path = (folder / ("preview-" + std::to_string(state.range(0)) + ".jpg")).string();
  vcl::TBitmap desktop =
      testsupport::MakeDesktopImage(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  SaveToJpgFile(desktop, path, 90);
  return path;
}

void BM_JpgPreview(benchmark::State& state) {
  SetCodingThreads(1);
  const std::string path = SnapshotFor(state);
  vcl::TBitmap preview;
  for (auto _ : state) {
    LoadJpgPreview(preview, path, kAreaWidth, kAreaHeight);
    benchmark::DoNotOptimize(preview.ScanLine(0));
  }
}

void BM_FullDecodeThenHalve(benchmark::State& state) {
  SetCodingThreads(1);
  const std::string path = SnapshotFor(state);
  vcl::TBitmap preview;
  for (auto _ : state) {
    LoadFromJpgFile(preview, path);
    ShrinkToFit(preview, kAreaWidth, kAreaHeight);
    benchmark::DoNotOptimize(preview.ScanLine(0));
  }
}

// The preview on the coding pool (third argument: its threads, 0 for one per logical processor),
// in wall-clock time like the baseline beside it.
void BM_JpgPreviewInBands(benchmark::State& state) {
  SetCodingThreads(1);
  const std::string path = SnapshotFor(state);
  SetCodingThreads(static_cast<int>(state.range(2)));
  vcl::TBitmap preview;
  for (auto _ : state) {
    LoadJpgPreview(preview, path, kAreaWidth, kAreaHeight);
    benchmark::DoNotOptimize(preview.ScanLine(0));
  }
  state.counters["threads"] = CodingWorkers().Threads();
}

void DesktopSizes(benchmark::internal::Benchmark* b) {
  b->Args({1920, 1080})->Args({2560, 1440})->Args({3840, 2160})->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_JpgPreview)->Apply(DesktopSizes);
BENCHMARK(BM_FullDecodeThenHalve)->Apply(DesktopSizes);
BENCHMARK(BM_FullDecodeThenHalve)->Args({3840, 2160})->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_JpgPreviewInBands)
    ->Args({3840, 2160, 1})
    ->Args({3840, 2160, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
