// SaveToJpgFile and LoadFromJpgFile against plain libjpeg-turbo coding of the same pixels (on one
// thread, as plain libjpeg-turbo works), and in bands on every core against one thread.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

// clang-format off
#include <jpeglib.h>
// clang-format on

#include "background/WorkerPool.h"
#include "imaging/Antialias.h"
#include "imaging/Jpegvclglue.h"
#include "pictures/DesktopImage.h"

namespace fs = std::filesystem;

namespace {

// Shared by both writers, so that their times and file sizes compare.
constexpr int kQuality = 90;

const fs::path& Folder() {
  static const fs::path folder = [] {
    fs::path path = fs::temp_directory_path() / "glimpso-bench";
    fs::create_directories(path);
    return path;
  }();
  return folder;
}

// Only the width goes into the name: "load" at 2560 x 1440 gives load-2560.jpg. Two sizes of equal
// width under the same name would share a file.
std::string FileFor(const char* what, const benchmark::State& state) {
  return (Folder() / (std::string(what) + "-" + std::to_string(state.range(0)) + ".jpg")).string();
}

vcl::TBitmap DesktopFor(const benchmark::State& state) {
  return testsupport::MakeDesktopImage(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
}

// The baseline: libjpeg-turbo with its standard error handling and nothing around it.
void PlainEncode(vcl::TBitmap& bitmap, const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  // The handler must be in place before jpeg_create_compress, which reports its own errors through
  // it. On a fatal error the standard one prints a message and exits the process, so the calls
  // below have no failure to check.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = static_cast<JDIMENSION>(bitmap.Width());
  info.image_height = static_cast<JDIMENSION>(bitmap.Height());
  info.input_components = 3;
  // A libjpeg-turbo extension that takes blue, green, red bytes as they lie, so rows go in without
  // a conversion copy. It needs a bitmap of 3 bytes per pixel.
  info.in_color_space = JCS_EXT_BGR;
  // The defaults depend on in_color_space, so that is set first; they also reset the quality
  // tables, so the quality comes after.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, kQuality, TRUE);
  jpeg_start_compress(&info, TRUE);
  // The library advances next_scanline by the rows it accepts, so it serves as both loop counter
  // and row index.
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = bitmap.ScanLine(static_cast<int>(info.next_scanline));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::fclose(file);
}

void PlainDecode(const std::string& path, std::vector<JSAMPLE>& pixels) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file);
  jpeg_read_header(&info, TRUE);
  // Reading the header picks a default output colour space, so this choice has to follow it and
  // precede jpeg_start_decompress.
  info.out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(&info);
  // The output size is final once decompression has started. Rows are packed without padding: 1920
  // pixels take 5760 bytes.
  const std::size_t rowBytes = info.output_width * 3u;
  // The caller's vector is reused, so for one picture size only the first call allocates.
  pixels.resize(rowBytes * info.output_height);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = pixels.data() + rowBytes * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  std::fclose(file);
}

// Both writers make a new file each time, as a capture does.
void BM_SaveToJpgFile(benchmark::State& state) {
  // The thread count is shared by all coding and outlasts a benchmark, so each one that codes
  // through the pool sets its own first.
  SetCodingThreads(1);
  vcl::TBitmap desktop = DesktopFor(state);
  const std::string path = FileFor("save", state);
  for (auto _ : state) {
    state.PauseTiming();
    // Removing the old file is kept out of the timing. On the first pass there may be none, which
    // fs::remove accepts.
    fs::remove(path);
    state.ResumeTiming();
    SaveToJpgFile(desktop, path, kQuality, FileCreation::New);
  }
  state.counters["bytes"] = static_cast<double>(fs::file_size(path));
}

// The capture's writing: the quarter-size thumbnail made from the rows as the writer reads them,
// on the coding pool as it is set. Gives the file's size.
std::uintmax_t SaveAsTheCaptureDoes(benchmark::State& state, const char* name) {
  vcl::TBitmap desktop = DesktopFor(state);
  const std::string path = FileFor(name, state);
  vcl::TBitmap thumbnail;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(path);
    state.ResumeTiming();
    // Made anew for each picture and inside the timed part, so its set-up counts as part of the
    // capture's cost.
    StreamingHalfSize quarter(thumbnail, desktop.Width(), desktop.Height(), 2);
    SaveToJpgFile(desktop, path, kQuality, FileCreation::New, &quarter);
  }
  return fs::file_size(path);
}

void BM_SaveToJpgFileWithThumbnail(benchmark::State& state) {
  SetCodingThreads(1);
  SaveAsTheCaptureDoes(state, "save-thumbnail");
}

void BM_PlainEncode(benchmark::State& state) {
  vcl::TBitmap desktop = DesktopFor(state);
  const std::string path = FileFor("plain-encode", state);
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove(path);
    state.ResumeTiming();
    PlainEncode(desktop, path);
  }
  state.counters["bytes"] = static_cast<double>(fs::file_size(path));
}

void BM_LoadFromJpgFile(benchmark::State& state) {
  vcl::TBitmap desktop = DesktopFor(state);
  const std::string path = FileFor("load", state);
  // Written by the plain encoder here and in BM_PlainDecode, so both readers decode the same
  // bytes.
  PlainEncode(desktop, path);
  SetCodingThreads(1);
  vcl::TBitmap loaded;
  for (auto _ : state) {
    LoadFromJpgFile(loaded, path);
    benchmark::DoNotOptimize(loaded.ScanLine(0));
  }
}

void BM_PlainDecode(benchmark::State& state) {
  vcl::TBitmap desktop = DesktopFor(state);
  const std::string path = FileFor("load", state);
  // Writes the file again rather than counting on BM_LoadFromJpgFile, which a filter may have left
  // out.
  PlainEncode(desktop, path);
  std::vector<JSAMPLE> pixels;
  for (auto _ : state) {
    PlainDecode(path, pixels);
    benchmark::DoNotOptimize(pixels.data());
  }
}

// The capture's writing and the viewer's reading on the coding pool (third argument: its threads,
// 0 for one per logical processor) and against one thread, in wall-clock time.
void BM_SaveToJpgFileInBands(benchmark::State& state) {
  // Has to come before SaveAsTheCaptureDoes, which uses whatever thread count is set.
  SetCodingThreads(static_cast<int>(state.range(2)));
  state.counters["bytes"] = static_cast<double>(SaveAsTheCaptureDoes(state, "save-bands"));
  // Reports the pool's own count, since an argument of 0 doesn't show how many threads ran.
  state.counters["threads"] = CodingWorkers().Threads();
}

void BM_LoadFromJpgFileInBands(benchmark::State& state) {
  vcl::TBitmap desktop = DesktopFor(state);
  const std::string path = FileFor("load-bands", state);
  // The file is written on one thread whatever the third argument, so that runs differ only in how
  // they read; the count under test is set afterwards.
  SetCodingThreads(1);
  SaveToJpgFile(desktop, path, kQuality);
  SetCodingThreads(static_cast<int>(state.range(2)));
  vcl::TBitmap loaded;
  for (auto _ : state) {
    LoadFromJpgFile(loaded, path);
    benchmark::DoNotOptimize(loaded.ScanLine(0));
  }
  state.counters["threads"] = CodingWorkers().Threads();
}

void BandSizes(benchmark::internal::Benchmark* b) {
  for (int threads : {1, 0}) {
    b->Args({2560, 1440, threads})->Args({3840, 2160, threads})->Args({11520, 2160, threads});
  }
  // By default the library goes by the main thread's CPU time, which would miss the work done on
  // the pool's threads.
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}

void DesktopSizes(benchmark::internal::Benchmark* b) {
  b->Args({1920, 1080})->Args({2560, 1440})->Args({3840, 2160})->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_SaveToJpgFile)->Apply(DesktopSizes);
BENCHMARK(BM_SaveToJpgFileWithThumbnail)->Apply(DesktopSizes);
BENCHMARK(BM_PlainEncode)->Apply(DesktopSizes);
BENCHMARK(BM_LoadFromJpgFile)->Apply(DesktopSizes);
BENCHMARK(BM_PlainDecode)->Apply(DesktopSizes);
// DesktopSizes stops at 3840 wide; this gives the plain encoder's figure for the widest picture in
// BandSizes.
BENCHMARK(BM_PlainEncode)->Args({11520, 2160})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveToJpgFileInBands)->Apply(BandSizes);
BENCHMARK(BM_LoadFromJpgFileInBands)->Apply(BandSizes);

}  // namespace
