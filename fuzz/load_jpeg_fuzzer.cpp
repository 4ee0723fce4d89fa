// Feeds arbitrary bytes to the JPEG reader behind LoadFromJpgFile, at full size and fitted to a
// preview box, from a file of known size and from a stream of none. The reader's decode budget is 64 MB here,
// and scripts/fuzz.sh runs it with a malloc limit above that: a header whose decode takes more than the
// reader said it would (the bombs of a few hundred bytes that declare gigabytes) is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

#include <sys/mman.h>
#include <unistd.h>

#include "DecodedPicture.h"
#include "base/Exception.h"
#include "imaging/Jpegvclglue.h"
#include "imaging/StdioFile.h"

using fuzz::kDecodeBudget;
using fuzz::ReadEveryRow;

namespace {

// The bytes as a stream: of a file whose size the reader measures first (it then reads that much
// whole and decodes from memory), or, for an odd length, of a memory stream, which has no size
// to measure (the reader then reads in pieces as the decode goes).
imaging::StdioFile StreamOf(const std::uint8_t* data, std::size_t size) {
  if (size % 2 == 1) return imaging::StdioFile(fmemopen(const_cast<std::uint8_t*>(data), size, "rb"));
  const int fd = memfd_create("load_jpeg", 0);
  if (fd < 0) return imaging::StdioFile(nullptr);
  if (write(fd, data, size) != static_cast<ssize_t>(size) || lseek(fd, 0, SEEK_SET) != 0) {
    close(fd);
    return imaging::StdioFile(nullptr);
  }
  imaging::StdioFile file(fdopen(fd, "rb"));
  if (!file) close(fd);
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;  // fmemopen refuses an empty buffer
  imaging::StdioFile stream = StreamOf(data, size);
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
