#pragma once

// Where a TBitmap's pixels live: plain memory natively, a DIB section on Windows.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "vcl/Bitmap.h"

namespace vcl {

struct TBitmap::Storage {
  static std::unique_ptr<Storage> Create(int width, int height, int bytesPerPixel, std::size_t rowBytes);
  ~Storage();
  std::uint8_t* Bits() const { return bits; }

  std::uint8_t* bits = nullptr;
#ifdef _WIN32
  HBITMAP dib = nullptr;
  std::unique_ptr<TCanvas> canvas;
#else
  std::unique_ptr<std::uint8_t[]> memory;
#endif
};

}  // namespace vcl
