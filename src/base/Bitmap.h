#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace vcl {

enum class TPixelFormat { pf24bit, pf32bit };

// A picture in memory. Rows are reached through ScanLine(row); row 0 is the top row.
// A 24-bit row holds blue, green, red bytes per pixel; a 32-bit row blue, green, red, unused.
// Rows are padded to a multiple of four bytes, as in a top-down DIB, so that GDI can read and
// write them directly (vcl/Canvas.h and vcl/BitmapGdi.h, on the Windows side).
class TBitmap {
 public:
  TBitmap();
  TBitmap(int width, int height, TPixelFormat format = TPixelFormat::pf24bit);
  ~TBitmap();
  TBitmap(TBitmap&&) noexcept;
  TBitmap& operator=(TBitmap&&) noexcept;
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }
  TPixelFormat PixelFormat() const { return format_; }
  int BytesPerPixel() const { return format_ == TPixelFormat::pf24bit ? 3 : 4; }
  std::size_t RowBytes() const { return rowBytes_; }

  // Converts the pixels in place (32 to 24 drops the unused byte; 24 to 32 sets it to 0).
  void SetPixelFormat(TPixelFormat format);
  // Replaces the size. Pixels are zero afterwards unless the size and format stay as they were.
  void SetSize(int width, int height);

  std::uint8_t* ScanLine(int row) { return bits_.get() + static_cast<std::size_t>(row) * rowBytes_; }
  const std::uint8_t* ScanLine(int row) const {
    return bits_.get() + static_cast<std::size_t>(row) * rowBytes_;
  }

  // Takes over the other bitmap's picture, size and format; the other is left empty.
  void TakeOver(TBitmap& other) noexcept;
  // Makes this a copy of the source (size, format and pixels).
  void Assign(const TBitmap& source);

 private:
  void Allocate(int width, int height, TPixelFormat format);

  int width_ = 0;
  int height_ = 0;
  TPixelFormat format_ = TPixelFormat::pf24bit;
  std::size_t rowBytes_ = 0;
  std::unique_ptr<std::uint8_t[]> bits_;
};

// Bytes in one padded row of the given width and bytes per pixel, counted in 64 bits so that
// no width wraps it in the 32-bit build either.
std::uint64_t DibRowBytes(int width, int bytesPerPixel);

}  // namespace vcl
