#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// clang-format off
#include <jpeglib.h>
// clang-format on

// What reading a JPEG may cost, checked on its header before anything large is allocated, and
// a source that reads the file a piece at a time. A header is a few hundred bytes that anyone
// can write: it may declare 65535 x 65535 pixels, and a progressive file makes libjpeg keep
// every coefficient of the whole picture in memory, whatever the output scale.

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

// Attaches the stream to libjpeg, read in pieces of 64 KB: the header comes first and the rest
// is read only as the decode needs it. libjpeg's stdio source reads 4 KB at a time, which keeps
// its Huffman decoder off the fast path that wants a few kilobytes ahead.
void AttachJpegFile(j_decompress_ptr info, std::FILE* stream);
