// Feeds arbitrary bytes to the JPEG reader behind LoadFromJpgFile, at full size and fitted to a
// preview box. The reader's decode budget is 64 MB here, and scripts/fuzz.sh runs it with a
// malloc limit above that: a header whose decode takes more than the reader said it would (the
// bombs of a few hundred bytes that declare gigabytes) is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "DecodedPicture.h"
#include "base/Exception.h"
#include "imaging/Jpegvclglue.h"
#include "imaging/StdioFile.h"

using fuzz::kDecodeBudget;
using fuzz::ReadEveryRow;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;  // fmemopen refuses an empty buffer
  imaging::StdioFile stream(fmemopen(const_cast<std::uint8_t*>(data), size, "rb"));
  if (!stream) return 0;
  vcl::TBitmap bitmap(2, 2, vcl::TPixelFormat::pf32bit);
  try {
    LoadFromJpgStream(bitmap, stream.get(), kDecodeBudget);
  } catch (const vcl::Exception&) {
    return 0;
  }
  ReadEveryRow(bitmap);

  // The preview read of the same bytes, into a box taken from their length, so that the corpus
  // reaches scaled decodes, crops and halvings alike.
  const JpegFit fit{static_cast<int>(size % 97), static_cast<int>(size % 61)};
  std::rewind(stream.get());
  vcl::TBitmap preview;
  try {
    LoadFromJpgStream(preview, stream.get(), kDecodeBudget, &fit);
  } catch (const vcl::Exception&) {
    return 0;
  }
  if (preview.Width() > fit.maxWidth || preview.Height() > fit.maxHeight) __builtin_trap();
  ReadEveryRow(preview);
  return 0;
}
