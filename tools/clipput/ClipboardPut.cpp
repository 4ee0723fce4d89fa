#include "clipput/ClipboardPut.h"

#include <cstring>

#include "clipput/PackedDib.h"
#include "clipput/SourcePicture.h"
#include "common/ClipboardSession.h"
#include "vcl/Handles.h"
#include "vcl/Win32Error.h"

namespace {

struct GlobalMemoryTraits {
  static HGLOBAL Invalid() { return nullptr; }
  static void Close(HGLOBAL h) { GlobalFree(h); }
};
using UniqueGlobal = vcl::UniqueHandle<HGLOBAL, GlobalMemoryTraits>;

UniqueGlobal MakeGlobalCopy(const std::vector<std::uint8_t>& bytes) {
  UniqueGlobal memory(GlobalAlloc(GMEM_MOVEABLE, bytes.size()));
  if (!memory) throw vcl::Win32Error("GlobalAlloc");
  void* at = GlobalLock(memory.get());
  if (!at) throw vcl::Win32Error("GlobalLock");
  std::memcpy(at, bytes.data(), bytes.size());
  GlobalUnlock(memory.get());
  return memory;
}

BITMAPINFO TopDown24BitInfo(const vcl::TBitmap& picture) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = picture.Width();
  info.bmiHeader.biHeight = -picture.Height();
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

vcl::UniqueBitmap MakeCompatibleBitmap(const vcl::TBitmap& picture) {
  vcl::ScreenDc screen;
  vcl::UniqueBitmap bitmap(CreateCompatibleBitmap(screen.get(), picture.Width(), picture.Height()));
  if (!bitmap) throw vcl::Win32Error("CreateCompatibleBitmap");
  const BITMAPINFO info = TopDown24BitInfo(picture);
  if (SetDIBits(screen.get(), bitmap.get(), 0, static_cast<UINT>(picture.Height()), picture.ScanLine(0),
                &info, DIB_RGB_COLORS) != picture.Height())
    throw vcl::Win32Error("SetDIBits");
  return bitmap;
}

vcl::UniqueBitmap MakeDibSection(const vcl::TBitmap& picture) {
  const BITMAPINFO info = TopDown24BitInfo(picture);
  void* bits = nullptr;
  vcl::UniqueBitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap) throw vcl::Win32Error("CreateDIBSection");
  std::memcpy(bits, picture.ScanLine(0), picture.RowBytes() * picture.Height());
  return bitmap;
}

// A fresh handle for SetClipboardData, which takes it over on success.
HANDLE MakeClipboardHandle(const ClipboardData& data, vcl::UniqueBitmap& bitmap, UniqueGlobal& memory) {
  if (data.format == CF_BITMAP) {
    bitmap = data.asSection ? MakeDibSection(data.picture) : MakeCompatibleBitmap(data.picture);
    return bitmap.get();
  }
  memory = MakeGlobalCopy(data.bytes);
  return memory.get();
}

}  // namespace

ClipboardData PrepareClipboardData(const ClipputOptions& o) {
  ClipboardData data;
  switch (o.content) {
    case ClipputOptions::Content::Nothing:
      break;
    case ClipputOptions::Content::Text:
      data.format = CF_TEXT;
      data.bytes.assign(o.text.begin(), o.text.end());
      data.bytes.push_back(0);
      break;
    case ClipputOptions::Content::Picture:
    case ClipputOptions::Content::BmpFile: {
      vcl::TBitmap picture = MakeSourcePicture(o);
      if (o.kind == ClipputOptions::Kind::Dib) {
        data.format = CF_DIB;
        data.bytes = MakePackedDib(picture, DibLayout{o.bitsPerPixel, o.bitfields, o.topDown});
      } else {
        data.format = CF_BITMAP;
        data.asSection = o.kind == ClipputOptions::Kind::Section;
        data.picture.TakeOver(picture);
      }
      break;
    }
  }
  return data;
}

void PutOnClipboard(HWND owner, const ClipboardData& data, std::FILE* report, int n) {
  ClipboardSession session(owner);
  PutOnOpenClipboard(data, report, n);
}

void PutOnOpenClipboard(const ClipboardData& data, std::FILE* report, int n) {
  vcl::UniqueBitmap bitmap;
  UniqueGlobal memory;
  const HANDLE handle = data.format ? MakeClipboardHandle(data, bitmap, memory) : nullptr;

  if (!EmptyClipboard()) throw vcl::Win32Error("EmptyClipboard");
  if (!handle) return;
  LARGE_INTEGER before{};
  QueryPerformanceCounter(&before);
  if (!SetClipboardData(data.format, handle)) throw vcl::Win32Error("SetClipboardData");
  bitmap.release();  // the clipboard owns it now
  memory.release();
  if (report) {
    std::fprintf(report, "set %d %lld\n", n, static_cast<long long>(before.QuadPart));
    std::fflush(report);
  }
}
