// What the JPEG readers' fuzzers check of every picture they get back.
#pragma once

#include <cstdint>

#include "base/Bitmap.h"

namespace fuzz {

// The readers' decode budget in the fuzzers: larger pictures are refused (the path a huge header
// takes), which keeps each run short. 1 MB holds a picture of some 250,000 pixels; under the
// sanitizers and coverage one that large decodes in some 25 ms, so more would only slow the
// search: what the budget guards is the same at any size.
inline constexpr std::uint64_t kDecodeBudget = std::uint64_t{1} << 20;

// A decoded picture is 24-bit and every row is readable in full: a short allocation shows up
// here under ASan. Its loop over every byte has nothing to tell the fuzzer: without coverage
// tracing, which had taken a third of each run.
#if defined(__clang__)
__attribute__((no_sanitize("coverage")))
#endif
inline void
ReadEveryRow(const vcl::TBitmap& bitmap) {
  if (bitmap.PixelFormat() != vcl::TPixelFormat::pf24bit) __builtin_trap();
  unsigned sum = 0;
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int i = 0; i < 3 * bitmap.Width(); ++i) sum += bitmap.ScanLine(y)[i];
  volatile unsigned keep = sum;
  (void)keep;
}

}  // namespace fuzz
