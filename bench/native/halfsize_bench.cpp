// HalfSize against a memcpy of the same source bytes, on desktop-like pictures.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "imaging/Antialias.h"
#include "pictures/DesktopImage.h"

namespace {

void BM_HalfSize(benchmark::State& state) {
  vcl::TBitmap source =
      testsupport::MakeDesktopImage(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  vcl::TBitmap destination;
  HalfSize(source, destination);  // the destination's memory is in place before timing
  for (auto _ : state) {
    HalfSize(source, destination);
    benchmark::DoNotOptimize(destination.ScanLine(0));
    benchmark::ClobberMemory();
  }
  // Counts the source bytes read, not the destination bytes written, so the rate compares directly
  // with the memcpy's.
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations() * source.RowBytes() * source.Height()));
}

// Names the routine, where BM_HalfSize leaves the choice to the default argument; sizes and
// pictures are the same, so the two times can be set side by side.
void BM_HalfSizePortable(benchmark::State& state) {
  vcl::TBitmap source =
      testsupport::MakeDesktopImage(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  vcl::TBitmap destination;
  // Run once untimed with the same routine, so that the loop doesn't pay for allocating the
  // destination.
  HalfSize(source, destination, HalfSizeRoutine::Portable);
  for (auto _ : state) {
    HalfSize(source, destination, HalfSizeRoutine::Portable);
    benchmark::DoNotOptimize(destination.ScanLine(0));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(
      static_cast<std::int64_t>(state.iterations() * source.RowBytes() * source.Height()));
}

void BM_MemcpySourceBytes(benchmark::State& state) {
  vcl::TBitmap source =
      testsupport::MakeDesktopImage(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  // A single copy from row 0 covers the picture only while the bitmap keeps its rows one after the
  // other, top row first and RowBytes apart.
  const std::size_t bytes = source.RowBytes() * source.Height();
  // Filling the buffer touches its memory before timing starts.
  std::vector<std::uint8_t> copy(bytes, 1);
  for (auto _ : state) {
    std::memcpy(copy.data(), source.ScanLine(0), bytes);
    benchmark::DoNotOptimize(copy.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

// Each pair arrives in a benchmark as range(0), the width, and range(1), the height.
void DesktopSizes(benchmark::internal::Benchmark* b) {
  b->Args({1920, 1080})->Args({2560, 1440})->Args({3840, 2160})->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_HalfSize)->Apply(DesktopSizes);
BENCHMARK(BM_HalfSizePortable)->Apply(DesktopSizes);
BENCHMARK(BM_MemcpySourceBytes)->Apply(DesktopSizes);

}  // namespace
