// Antialias: the half-size scaler HalfSize (a 2 x 2 box filter), whole or row by row.
#pragma once

#include <cstdint>
#include <vector>

#include "base/Bitmap.h"

// Makes destination a half-width, half-height copy of source: each byte of the copy is the
// sum of the same byte of a 2 x 2 block of source pixels, divided by 4 and rounded down.
// An odd last column or row of the source takes no part. Both bitmaps end up at 24 bits per
// pixel (the source is converted in place if it was not). Source and destination may be the
// same bitmap.
void HalfSize(vcl::TBitmap& source, vcl::TBitmap& destination);

// Which row routine HalfSize uses. Fastest picks the SSSE3 one where the processor has it;
// Portable is the plain C++ one that every processor runs. Both give the same bytes.
enum class HalfSizeRoutine { Fastest, Portable };
void HalfSize(vcl::TBitmap& source, vcl::TBitmap& destination, HalfSizeRoutine routine);

// Makes the picture that HalfSize applied `halvings` times gives, byte for byte, from 24-bit
// source rows handed over one at a time from the top: beside a pass that reads the rows anyway
// (the JPEG writer), it reads each row while the processor still holds it. A row handed over
// must stay unchanged until the next one is; rows past the last that halving keeps are ignored.
// At least one halving.
class StreamingHalfSize {
 public:
  StreamingHalfSize(vcl::TBitmap& destination, int sourceWidth, int sourceHeight, int halvings);
  void AddRow(const std::uint8_t* row) { Feed(0, row); }
  int Halvings() const { return static_cast<int>(stages_.size()); }
  vcl::TBitmap& Destination() { return destination_; }

 private:
  // One halving: the rows it has been given and the first row of the pair it waits to complete.
  struct Stage {
    int rowsIn = 0;
    int width = 0;  // of the rows it makes
    const std::uint8_t* pending = nullptr;
    std::vector<std::uint8_t> made[2];  // the rows it hands on, alternately, when not the last
  };
  void Feed(std::size_t stage, const std::uint8_t* row);

  vcl::TBitmap& destination_;
  std::vector<Stage> stages_;
};
