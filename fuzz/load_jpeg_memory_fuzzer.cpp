// Feeds arbitrary bytes to the JPEG reader from memory, the path of every file up to 64 MB: at
// full size and fitted to a box, on a coding pool of two threads, so that files whose restart
// markers fall on rows of MCUs (the corpus: small files coded as SaveToJpgFile codes them in
// bands) are decoded in bands. The fuzz build bands pictures from 4,096 pixels on (scripts/fuzz.sh),
// and the decode budget is that of load_jpeg: each input decodes in about a millisecond.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "DecodedPicture.h"
#include "background/WorkerPool.h"
#include "base/Exception.h"
#include "imaging/Jpegvclglue.h"

using fuzz::kDecodeBudget;
using fuzz::ReadEveryRow;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  SetCodingThreads(2);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  vcl::TBitmap bitmap;
  try {
    LoadFromJpgMemory(bitmap, bytes, nullptr, kDecodeBudget);
    ReadEveryRow(bitmap);
  } catch (const vcl::Exception&) {
  }
  // Fitted into a box taken from the length: DCT scaling at 1/2 to 1/8, then halvings.
  const JpegFit fit{static_cast<int>(64 + size % 997), static_cast<int>(48 + size % 613)};
  vcl::TBitmap preview;
  try {
    LoadFromJpgMemory(preview, bytes, &fit, kDecodeBudget);
  } catch (const vcl::Exception&) {
    return 0;
  }
  if (preview.Width() > fit.maxWidth || preview.Height() > fit.maxHeight) __builtin_trap();
  ReadEveryRow(preview);
  return 0;
}
