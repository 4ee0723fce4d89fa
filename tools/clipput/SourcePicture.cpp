#include "clipput/SourcePicture.h"

#include <windows.h>

#include "common/BitmapPixels.h"
#include "support/TestPattern.h"
#include "vcl/Handles.h"
#include "vcl/Win32Error.h"

#ifdef GLIMPSO_HAVE_DESKTOP_IMAGE
#include "support/DesktopImage.h"
#endif

namespace {

vcl::TBitmap LoadBmpFile(const std::string& file) {
  vcl::UniqueBitmap loaded(static_cast<HBITMAP>(
      LoadImageA(nullptr, file.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION)));
  if (!loaded) throw vcl::Win32Error("LoadImage '" + file + "'");
  return ReadBitmapPixels(loaded.get());
}

vcl::TBitmap MakeDesktopPicture(const ClipputOptions& o) {
#ifdef GLIMPSO_HAVE_DESKTOP_IMAGE
  vcl::TBitmap picture = MakeDesktopImage(o.width, o.height, o.seed);
  picture.SetPixelFormat(vcl::TPixelFormat::pf24bit);
  return picture;
#else
  (void)o;
  throw vcl::Exception("clipput: This build has no desktop picture");
#endif
}

}  // namespace

vcl::TBitmap MakeSourcePicture(const ClipputOptions& o) {
  if (o.content == ClipputOptions::Content::BmpFile) return LoadBmpFile(o.bmpFile);
  if (o.pattern == "desktop") return MakeDesktopPicture(o);
  const bool oneBit = o.kind == ClipputOptions::Kind::Dib && o.bitsPerPixel == 1;
  return MakeTestPattern(o.width, o.height, oneBit ? 2 : 8);
}
