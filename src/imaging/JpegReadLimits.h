#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// clang-format off
#include <jpeglib.h>
// clang-format on

// What reading a JPEG may cost, checked on its header before anything large is allocated, and
// a source that reads the file a piece at a time. A header is a few hundred bytes that anyone
// can write: it may declare 65535 x 65535 pixels, and a progressive file makes libjpeg keep
// every coefficient of the whole picture in memory, whatever the output scale. Nor does a
// file's size tell what it costs: each scan of a progressive file makes libjpeg visit every
// block of the picture again, and a file may hold megabytes of segments that no decode needs.

// The most memory one read may take: pixels and libjpeg's buffers together.
inline constexpr std::uint64_t kJpegDecodeBudget = std::uint64_t{1} << 30;

// Bytes a full-size decode of the picture whose header is in info needs: its 24-bit rows, the
// whole-picture coefficient buffers of a progressive or multi-scan file, and the row buffers.
// The preview decodes at a reduced scale, but is held to the same figure: a picture the viewer
// refuses is refused there too, with the same message, and a picture that lies about its size
// in a few hundred bytes is not decoded at all.
std::uint64_t JpegDecodeBytes(const jpeg_decompress_struct& info);

// The refusal of a picture that would cost more than the budget: the name of the file (when
// there is one) and the size it declares. "LoadFromJpgFile: Error: 'x.jpg' declares 26000 x
// 26000 pixels; reading it would take 3.8 GB, more than the 1 GB allowed"
std::string JpegTooLargeMessage(const std::string& fileName, const jpeg_decompress_struct& info,
                                std::uint64_t bytes, std::uint64_t budget);

// The most scans a picture may have. A progressive file of libjpeg's usual script has 10, and
// no encoder in use writes more than a few dozen; each scan costs a pass over every block of
// the picture (12 ms for an 8192 x 8192 one), so 2,000 repeated scans of a few hundred bytes
// each would hold a reader for half a minute.
inline constexpr int kMostJpegScans = 200;

// "LoadFromJpgFile: Error: 'x.jpg' has more than 200 scans; decoding them would take too long"
// ("The picture" in place of a file name when there is none).
std::string JpegTooManyScansMessage(const std::string& fileName);

// libjpeg's progress monitor for one decode. It stops libjpeg at the start of scan number
// kMostJpegScans + 1 with the message given and, given a cancel flag, soon after the flag is set
// with "LoadFromJpgFile: Error: Cancelled": libjpeg calls it for every output row and, while it
// takes in a multi-scan file, for every row of blocks of every scan. It leaves through the error
// manager (a imaging::JpegErrors). Lives as long as the decompressor, above its setjmp.
struct JpegDecodeMonitor {
  explicit JpegDecodeMonitor(std::string tooManyScans, const std::atomic<bool>* cancelFlag = nullptr)
      : message(std::move(tooManyScans)), cancel(cancelFlag) {
    manager.progress_monitor = &Monitor;
  }
  JpegDecodeMonitor(const JpegDecodeMonitor&) = delete;
  JpegDecodeMonitor& operator=(const JpegDecodeMonitor&) = delete;
  // After jpeg_create_decompress, which clears the decompressor.
  void Attach(j_decompress_ptr info) { info->progress = &manager; }
  // The flag watched by the monitor attached to info, for the further decompressors of the same
  // decode (its bands); null when there is none.
  static const std::atomic<bool>* CancelFlagOf(const jpeg_decompress_struct& info);

  jpeg_progress_mgr manager{};  // first, so that libjpeg's pointer to it is a pointer to the whole
  const std::string message;
  const std::atomic<bool>* const cancel;

 private:
  static void Monitor(j_common_ptr info);
};

// Attaches the stream to libjpeg, read in pieces of 64 KB: the header comes first and the rest
// is read only as the decode needs it, never more than `limit` bytes in all (the file's size
// measured when it was opened, when known; a file still being written grows meanwhile), and
// segments that libjpeg skips are skipped by seeking. libjpeg's stdio source reads 4 KB at a
// time, which keeps its Huffman decoder off the fast path that wants a few kilobytes ahead.
void AttachJpegFile(j_decompress_ptr info, std::FILE* stream, std::uint64_t limit = UINT64_MAX);

// The bytes of a JPEG file that a decode needs, read header first. From the stream's position
// the marker segments up to the first scan are read one by one (at most 1 MB of them); those
// that no decode reads (APP1 to APP13, APP15, comments: EXIF, XMP, ICC profiles, anything) are
// passed over by seeking, unread. The frame header tells how many blocks the picture has, and
// so the most its coded data can take (512 bytes a block, twice what the densest coding of a
// block with every byte stuffed gives, plus 64 KB for tables between scans): no more of the
// rest is read, and never more than `size` bytes from the start (the file's size measured
// before, when known). Result: the kept segments, then the data after them, which libjpeg reads
// as the file; only the kept segments when libjpeg refuses them or finds that decoding the
// picture would take more than decodeBudget bytes (a reader then says so, having read no
// more). Nothing when the bytes before the first scan are not marker segments as above
// (libjpeg may still make sense of them, and gives its own message otherwise), or when the
// result would take more than mostBytes: the stream is then somewhere past its start.
std::optional<std::vector<char>> ReadJpegFileBytes(std::FILE* stream, std::optional<std::uint64_t> size,
                                                   std::uint64_t mostBytes, std::uint64_t decodeBudget);
