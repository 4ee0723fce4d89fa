// JpegCancel: a decode that stops once its caller no longer wants the picture.
#pragma once

#include <atomic>
#include <cstdio>  // before jpeglib.h, which needs FILE

// clang-format off
#include <jpeglib.h>
// clang-format on

namespace imaging {

// libjpeg's progress monitor, used to end a decode early: libjpeg calls it for every output row
// and, while it takes in a progressive or multi-scan file, for every row of blocks of every
// scan, so a decode stops within a row of the flag being set. It then leaves through the error
// exit of the decompressor's JpegErrors with the message "Cancelled". It lives above the setjmp
// of the function that owns the decompressor, like the other objects of the decode.
struct JpegCancelMonitor {
  jpeg_progress_mgr manager{};  // first, so that libjpeg's pointer to it is a pointer to the whole
  const std::atomic<bool>* cancel = nullptr;

  // Watches the flag during the decode of info (after jpeg_create_decompress, which clears the
  // monitor); a null flag attaches nothing. The decompressor's error manager must be a JpegErrors.
  void Attach(jpeg_decompress_struct& info, const std::atomic<bool>* flag);
};

// The flag a monitor attached to info watches, for the further decompressors of the same decode
// (the bands); null when none is attached.
const std::atomic<bool>* JpegCancelFlag(const jpeg_decompress_struct& info);

}  // namespace imaging
