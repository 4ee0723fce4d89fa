#include "imaging/BackgroundDecode.h"

#include <utility>

#include "background/DecodeBudget.h"
#include "imaging/Jpegvclglue.h"

PictureDecode FullSizeDecode(std::string path) {
  return [path = std::move(path)](const std::atomic<bool>& cancel) {
    vcl::TBitmap picture;
    LoadFromJpgFile(picture, path, JpegReadOptions{nullptr, &cancel, &PictureDecodeBudget()});
    return picture;
  };
}

PictureDecode PreviewDecode(std::string path, int maxWidth, int maxHeight) {
  return [path = std::move(path), maxWidth, maxHeight](const std::atomic<bool>& cancel) {
    const JpegFit fit{maxWidth, maxHeight};
    vcl::TBitmap picture;
    LoadFromJpgFile(picture, path, JpegReadOptions{&fit, &cancel, &PictureDecodeBudget()});
    return picture;
  };
}
