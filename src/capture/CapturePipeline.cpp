#include "capture/CapturePipeline.h"

#include <windows.h>

#include "base/Exception.h"
#include "capture/CaptureChecks.h"
#include "capture/CaptureExif.h"
#include "capture/Monitors.h"
#include "imaging/Antialias.h"
#include "imaging/Jpegvclglue.h"
#include "util/Folders.h"
#include "util/Text.h"
#include "vcl/Canvas.h"
#include "vcl/WideText.h"
#include "vcl/Win32Error.h"

namespace {

constexpr COLORREF ShadowColour = RGB(0, 0, 0);
constexpr int ShadowOffset = 2;
// Room around the measured text for glyph parts that overhang it.
constexpr int Margin = 8;

constexpr char kSaveError[] = "Save screenshot: ";

// The JPEG being written, under a name no screenshot has, in the screenshot's folder (so the
// rename at the end stays on one volume). Deleted unless kept: a failed save leaves nothing.
class PartialFile {
 public:
  explicit PartialFile(const std::string& folder) : folder_(folder) {}
  ~PartialFile() {
    if (!name_.empty()) DeleteFileW(vcl::ToWide(name_).c_str());
  }
  PartialFile(const PartialFile&) = delete;
  PartialFile& operator=(const PartialFile&) = delete;

  // Writes the picture to a fresh temporary name, making the reduced copy on the way.
  void Write(vcl::TBitmap& picture, int quality, StreamingHalfSize& reducedCopy,
             const std::string& exifBlock) {
    static unsigned counter = 0;
    std::string stem = folder_;
    if (stem.empty() || (stem.back() != '\\' && stem.back() != '/')) stem += '\\';
    stem += "~glimpso-" + std::to_string(GetCurrentProcessId()) + "-";
    for (;;) {
      name_ = stem + std::to_string(++counter) + ".tmp";
      if (SaveToJpgFile(picture, name_, quality, FileCreation::New, &reducedCopy, exifBlock)) return;
      name_.clear();  // somebody else's file
    }
  }

  // Gives the file the name, or false when a file of that name exists. Other failures raise.
  bool MoveTo(const std::string& name) {
    if (MoveFileExW(vcl::ToWide(name_).c_str(), vcl::ToWide(name).c_str(), 0)) {
      name_.clear();
      return true;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return false;
    throw vcl::Win32Error(kSaveError + std::string("Can't rename '") + name_ + "' to '" + name + "'", error);
  }

 private:
  std::string folder_;
  std::string name_;
};

void Refuse(const std::string& fault) {
  if (!fault.empty()) throw vcl::Exception(kSaveError + fault);
}

}  // namespace

std::string UtcDateText() {
  SYSTEMTIME now;
  GetSystemTime(&now);
  return DateText(now.wYear, now.wMonth, now.wDay);
}

// The text in its style with its top-left corner at (x, y), over a black shadow 2 px right and
// below.
void CapturePipeline::DrawShadowedText(vcl::TBitmap& capture, int x, int y, SIZE extent,
                                       const std::string& text, const TextStyle& style, StyledFont& font) {
  vcl::TCanvas canvas(
      capture,
      {x - Margin, y - Margin, x + extent.cx + ShadowOffset + Margin, y + extent.cy + ShadowOffset + Margin},
      canvasMemory_);
  canvas.SetFont(font.Font(style));
  canvas.SetBrushClear(true);
  canvas.SetFontColor(ShadowColour);
  canvas.TextOutAt(x + ShadowOffset, y + ShadowOffset, text);
  canvas.SetFontColor(style.colour);
  canvas.TextOutAt(x, y, text);
  canvas.Commit();
}

void CapturePipeline::DrawOverlayText(vcl::TBitmap& capture, const std::string& overlay, int top,
                                      const TextStyle& style) {
  const std::string text = TrimBlanks(overlay);
  if (text.empty() || capture.Empty()) return;
  DrawShadowedText(capture, 14, top, overlayFont_.Measure(text, style), text, style, overlayFont_);
}

void CapturePipeline::DrawPositionLine(vcl::TBitmap& capture, const std::string& line,
                                       const TextStyle& style) {
  if (line.empty() || capture.Empty()) return;
  const SIZE size = positionFont_.Measure(line, style);
  DrawShadowedText(capture, capture.Width() - size.cx - 6, capture.Height() - size.cy - 6, size, line, style,
                   positionFont_);
}

std::string CapturePipeline::Process(vcl::TBitmap& capture, const CaptureSettings& settings,
                                     const TakenAt& taken, const ShowMessage& showMessage) {
  return WriteSnapFile(capture, settings, Prepare(capture, settings, taken, showMessage));
}

ExifFacts CapturePipeline::Prepare(vcl::TBitmap& capture, const CaptureSettings& settings,
                                   const TakenAt& taken, const ShowMessage& showMessage) {
  ExifFacts facts = CaptureExifFacts(taken.moment, settings.overlay);
  Refuse(PrefixFault(settings.prefix));
  Monitors::CropToMonitor(capture, settings.monitorIndex, showMessage);
  Refuse(settings.halfSize ? PictureSizeFault(capture.Width() / 2, capture.Height() / 2)
                           : PictureSizeFault(capture.Width(), capture.Height()));
  capture.SetPixelFormat(vcl::TPixelFormat::pf24bit);
  DrawOverlayText(capture, settings.overlay, settings.overlayTop, settings.overlayStyle);
  if (settings.simulatorLine) {
    DrawPositionLine(capture, taken.position.line, settings.positionStyle);
    if (settings.geotag && taken.position.position) {
      facts.gps = GpsFixOf(*taken.position.position);
      facts.motion = taken.position.motion;
      facts.model = taken.position.aircraft;
    }
  }
  return facts;
}

std::string CapturePipeline::WriteSnapFile(vcl::TBitmap& capture, const CaptureSettings& settings,
                                           ExifFacts facts) {
  if (settings.halfSize) HalfSize(capture, half_);
  vcl::TBitmap& picture = settings.halfSize ? half_ : capture;
  // The thumbnail, a quarter of the capture, is made from the rows as the writer reads them:
  // a separate pass over a full-screen picture would cost as much again as the halving itself.
  StreamingHalfSize thumbnail(thumbnail_, picture.Width(), picture.Height(), settings.halfSize ? 1 : 2);
  // The file gets its numbered name only once it is complete, so no screenshot name ever
  // holds a broken file. A name taken meanwhile by another file is never overwritten: the
  // next number is tried.
  facts.width = picture.Width();
  facts.height = picture.Height();
  PartialFile file(settings.folder);
  file.Write(picture, settings.quality, thumbnail, MakeExifBlock(facts));
  // The thumbnail's gestures name the last saved file: only a file that is complete under its
  // name may be named, never a candidate whose rename failed.
  std::string name;
  do {
    name = numbering_.NextFreeName(settings.folder, settings.prefix, UtcDateText, PathExists);
  } while (!file.MoveTo(name));
  return name;
}
