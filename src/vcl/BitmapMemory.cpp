#include "vcl/BitmapStorage.h"

namespace vcl {

std::unique_ptr<TBitmap::Storage> TBitmap::Storage::Create(int, int height, int, std::size_t rowBytes) {
  auto storage = std::make_unique<Storage>();
  const std::size_t size = rowBytes * static_cast<std::size_t>(height);
  storage->memory = std::make_unique<std::uint8_t[]>(size);  // zeroed, as a fresh DIB section is
  storage->bits = storage->memory.get();
  return storage;
}

TBitmap::Storage::~Storage() = default;

}  // namespace vcl
