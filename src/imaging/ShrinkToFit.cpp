#include "imaging/ShrinkToFit.h"

#include <algorithm>

#include "imaging/Antialias.h"
#include "imaging/Jpegvclglue.h"

int HalvingsToFit(int width, int height, int maxWidth, int maxHeight) {
  maxWidth = std::max(maxWidth, 0);
  maxHeight = std::max(maxHeight, 0);
  int halvings = 0;
  // Halving n times rounds down once: (w / 2) / 2 == w / 4.
  while ((width >> halvings) > maxWidth || (height >> halvings) > maxHeight) ++halvings;
  return halvings;
}

void ShrinkToFit(vcl::TBitmap& bitmap, int maxWidth, int maxHeight) {
  for (int n = HalvingsToFit(bitmap.Width(), bitmap.Height(), maxWidth, maxHeight); n > 0; --n)
    HalfSize(bitmap, bitmap);
}

void LoadJpgPreview(vcl::TBitmap& bitmap, const std::string& fileName, int maxWidth, int maxHeight,
                    const std::atomic<bool>* cancel) {
  const JpegFit fit{maxWidth, maxHeight};
  LoadFromJpgFile(bitmap, fileName, &fit, cancel);
}
