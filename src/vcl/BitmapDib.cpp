#include "vcl/BitmapStorage.h"
#include "vcl/Canvas.h"
#include "vcl/Exception.h"

#include <string>

namespace vcl {

std::unique_ptr<TBitmap::Storage> TBitmap::Storage::Create(int width, int height, int bytesPerPixel,
                                                           std::size_t) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down: row 0 first in memory
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = static_cast<WORD>(bytesPerPixel * 8);
  info.bmiHeader.biCompression = BI_RGB;
  auto storage = std::make_unique<Storage>();
  void* bits = nullptr;
  storage->dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!storage->dib)
    throw Exception("TBitmap: Out of memory for a " + std::to_string(width) + "x" + std::to_string(height) +
                    " picture");
  storage->bits = static_cast<std::uint8_t*>(bits);
  return storage;
}

TBitmap::Storage::~Storage() {
  canvas.reset();  // deselects the DIB before it is deleted
  if (dib) DeleteObject(dib);
}

HBITMAP TBitmap::Handle() const {
  return storage_ ? storage_->dib : nullptr;
}

TCanvas& TBitmap::Canvas() {
  if (!storage_) throw Exception("TBitmap::Canvas: The picture is empty");
  if (!storage_->canvas) storage_->canvas = std::make_unique<TCanvas>(storage_->dib);
  GdiFlush();
  return *storage_->canvas;
}

}  // namespace vcl
