// The pictures that the windows decode in the background (BackgroundTask), within the budget
// that all of them share (PictureDecodeBudget).
#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "base/Bitmap.h"

using PictureDecode = std::function<vcl::TBitmap(const std::atomic<bool>& cancel)>;

// What the viewer decodes: the JPEG file at full size (LoadFromJpgFile).
PictureDecode FullSizeDecode(std::string path);
// What the preview decodes: the JPEG file fitted to the box (LoadJpgPreview).
PictureDecode PreviewDecode(std::string path, int maxWidth, int maxHeight);
