#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "base/Bitmap.h"

enum class FileCreation { Replace, New };

class DecodeBudget;
class StreamingHalfSize;

// Writes the bitmap as a baseline JFIF file at the given quality (libjpeg keeps it within 1 to
// 100). The bitmap is set to 24 bits per pixel first and stays so. Replace overwrites a file of
// that name. New writes only when no file of that name exists: otherwise nothing is written and
// the result is false. Every other failure raises vcl::Exception: "SaveToJpgFile: Can't create
// output file '<name>'" or "SaveToJpgFile: Error: <libjpeg's message>" (the partly written file
// then stays on disk). Given a reduced copy to make, each row goes to it right after the writer
// has read it. Given an EXIF block (MakeExifBlock), it goes into an APP1 marker right after the
// JFIF header.
bool SaveToJpgFile(vcl::TBitmap& bitmap, const std::string& fileName, int quality,
                   FileCreation creation = FileCreation::Replace, StreamingHalfSize* reducedCopy = nullptr,
                   std::string_view exifBlock = {});

// A box the reader fits the picture in, the way ShrinkToFit does: the picture comes out as if
// read at full size and halved with HalfSize until it fits, at far less cost.
struct JpegFit {
  int maxWidth;
  int maxHeight;
};

// Reads a JPEG file into the bitmap: the picture's size, 24 bits per pixel, its pixels.
// Greyscale and CMYK files are converted to colour. Raises vcl::Exception "LoadFromJpgFile:
// Cant open file '<name>'" (bitmap untouched) or "LoadFromJpgFile: Error: <reason>" (bitmap
// untouched when the header was unusable, else as far as decoded). Damage that libjpeg can
// work around (a file cut short, for instance) raises nothing. Given a fit, the picture is
// reduced to it. A file costs what its header declares, at most: the header is read first, and
// a picture whose decode would take more than 1 GB (kJpegDecodeBudget) or that has more than
// 200 scans (kMostJpegScans) is refused, naming the file, before anything large is allocated
// or decoded; no more of the rest is read than the declared size can take, nor past the size
// the file had when opened. Given a cancel flag, the decode stops soon after the flag is set,
// with "LoadFromJpgFile: Error: Cancelled" (the bitmap then holds what was decoded).
void LoadFromJpgFile(vcl::TBitmap& bitmap, const std::string& fileName, const JpegFit* fit = nullptr,
                     const std::atomic<bool>* cancel = nullptr);

// LoadFromJpgFile, with the cost reserved in a budget that other decodes share (a decode in the
// background: the reservation waits while the others hold too much, watching the cancel flag).
struct JpegReadOptions {
  const JpegFit* fit = nullptr;
  const std::atomic<bool>* cancel = nullptr;
  DecodeBudget* sharedBudget = nullptr;
};
void LoadFromJpgFile(vcl::TBitmap& bitmap, const std::string& fileName, const JpegReadOptions& options);

// The reader behind LoadFromJpgFile, on an open stream positioned at the JPEG data, read at full
// size or, given a fit, reduced to it. A picture whose decode would take more than decodeBudget
// bytes is refused before anything large is allocated. The errors are those of LoadFromJpgFile.
void LoadFromJpgStream(vcl::TBitmap& bitmap, std::FILE* stream, std::uint64_t decodeBudget,
                       const JpegFit* fit = nullptr);

// Reads JPEG bytes held in memory, such as a picture built into the program, with the limits
// of LoadFromJpgFile (1 GB unless told otherwise). The errors are the "LoadFromJpgFile: Error: " ones.
void LoadFromJpgMemory(vcl::TBitmap& bitmap, std::string_view bytes, const JpegFit* fit = nullptr,
                       std::uint64_t decodeBudget = std::uint64_t{1} << 30);
