#include "base/Bitmap.h"

#include <cstring>
#include <limits>
#include <new>
#include <string>
#include <utility>

#include "base/Exception.h"

namespace vcl {

std::uint64_t DibRowBytes(int width, int bytesPerPixel) {
  return (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(bytesPerPixel) + 3) &
         ~std::uint64_t{3};
}

TBitmap::TBitmap() = default;

TBitmap::TBitmap(int width, int height, TPixelFormat format) {
  Allocate(width, height, format);
}

TBitmap::~TBitmap() = default;

TBitmap::TBitmap(TBitmap&& other) noexcept {
  TakeOver(other);
}

TBitmap& TBitmap::operator=(TBitmap&& other) noexcept {
  if (this != &other) TakeOver(other);
  return *this;
}

void TBitmap::TakeOver(TBitmap& other) noexcept {
  width_ = std::exchange(other.width_, 0);
  height_ = std::exchange(other.height_, 0);
  format_ = std::exchange(other.format_, TPixelFormat::pf24bit);
  rowBytes_ = std::exchange(other.rowBytes_, 0);
  bits_ = std::move(other.bits_);
}

void TBitmap::Allocate(int width, int height, TPixelFormat format) {
  if (width < 0 || height < 0)
    throw Exception("TBitmap: Invalid size " + std::to_string(width) + "x" + std::to_string(height));
  const int bpp = format == TPixelFormat::pf24bit ? 3 : 4;
  // Checked in 64 bits before anything is allocated: the pixels must fit what a DIB's size
  // field and GDI take, in either build.
  const std::uint64_t rowBytes = DibRowBytes(width, bpp);
  if (rowBytes * static_cast<std::uint64_t>(height) >
      static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
    throw Exception("TBitmap: Picture too large: " + std::to_string(width) + "x" + std::to_string(height));
  std::unique_ptr<std::uint8_t[]> bits;
  if (width > 0 && height > 0) {
    try {
      bits = std::make_unique<std::uint8_t[]>(
          static_cast<std::size_t>(rowBytes * static_cast<std::uint64_t>(height)));  // zeroed
    } catch (const std::bad_alloc&) {
      throw Exception("TBitmap: Out of memory for a " + std::to_string(width) + "x" + std::to_string(height) +
                      " picture");
    }
  }
  bits_ = std::move(bits);
  width_ = width;
  height_ = height;
  format_ = format;
  rowBytes_ = static_cast<std::size_t>(rowBytes);
}

void TBitmap::SetSize(int width, int height) {
  if (width == width_ && height == height_) return;
  Allocate(width, height, format_);
}

void TBitmap::SetPixelFormat(TPixelFormat format) {
  if (format == format_) return;
  TBitmap converted(width_, height_, format);
  for (int y = 0; y < height_; ++y) {
    const std::uint8_t* src = ScanLine(y);
    std::uint8_t* dst = converted.ScanLine(y);
    if (format == TPixelFormat::pf24bit) {
      for (int x = 0; x < width_; ++x, src += 4, dst += 3) std::memcpy(dst, src, 3);
    } else {
      for (int x = 0; x < width_; ++x, src += 3, dst += 4) {
        std::memcpy(dst, src, 3);
        dst[3] = 0;
      }
    }
  }
  TakeOver(converted);
}

void TBitmap::Assign(const TBitmap& source) {
  if (this == &source) return;
  Allocate(source.width_, source.height_, source.format_);
  if (bits_) std::memcpy(bits_.get(), source.bits_.get(), rowBytes_ * height_);
}

}  // namespace vcl
