#include "clipput/SourcePicture.h"

#include <windows.h>

#include "pictures/DesktopImage.h"
#include "pictures/TestPattern.h"
#include "vcl/BitmapGdi.h"
#include "vcl/Handles.h"
#include "vcl/Win32Error.h"

namespace {

vcl::TBitmap LoadBmpFile(const std::string& file) {
  vcl::UniqueBitmap loaded(static_cast<HBITMAP>(
      LoadImageA(nullptr, file.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION)));
  if (!loaded) throw vcl::Win32Error("LoadImage '" + file + "'");
  return vcl::CopyBitmapPixels(loaded.get());
}

}  // namespace

vcl::TBitmap MakeSourcePicture(const ClipputOptions& o) {
  if (o.content == ClipputOptions::Content::BmpFile) return LoadBmpFile(o.bmpFile);
  if (o.pattern == "desktop") return testsupport::MakeDesktopImage(o.width, o.height, o.seed);
  const bool oneBit = o.kind == ClipputOptions::Kind::Dib && o.bitsPerPixel == 1;
  return testsupport::MakeTestPattern(o.width, o.height, oneBit ? 2 : 8);
}
