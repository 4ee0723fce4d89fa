#include "capture/CapturePipeline.h"

#include <windows.h>

#include "capture/Monitors.h"
#include "imaging/Antialias.h"
#include "imaging/Jpegvclglue.h"
#include "util/Text.h"
#include "vcl/Canvas.h"

namespace {

constexpr COLORREF OverlayColour = 49407;  // 0x00C0FF: amber
constexpr COLORREF ShadowColour = RGB(0, 0, 0);
const char FontFace[] = "Arial";
constexpr int FontPoints = 24;
constexpr int ShadowOffset = 2;
// Room around the measured text for glyph parts that overhang it.
constexpr int Margin = 8;

bool FileExists(const std::string& name) {
  return GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The text in amber with its top-left corner at (x, y), over a black shadow 2 px right and below.
void DrawShadowedText(vcl::TBitmap& capture, int x, int y, SIZE extent, const std::string& text) {
  vcl::TCanvas canvas(capture, {x - Margin, y - Margin, x + extent.cx + ShadowOffset + Margin,
                                y + extent.cy + ShadowOffset + Margin});
  canvas.SetFont(FontFace, FontPoints);
  canvas.SetBrushClear(true);
  canvas.SetFontColor(ShadowColour);
  canvas.TextOutAt(x + ShadowOffset, y + ShadowOffset, text);
  canvas.SetFontColor(OverlayColour);
  canvas.TextOutAt(x, y, text);
  canvas.Commit();
}

}  // namespace

std::string UtcDateText() {
  SYSTEMTIME now;
  GetSystemTime(&now);
  return DateText(now.wYear, now.wMonth, now.wDay);
}

void DrawOverlayText(vcl::TBitmap& capture, const std::string& overlay, int top) {
  const std::string text = TrimBlanks(overlay);
  if (text.empty() || capture.Empty()) return;
  DrawShadowedText(capture, 14, top, vcl::TextExtent(FontFace, FontPoints, text), text);
}

void DrawPositionLine(vcl::TBitmap& capture, const std::string& line) {
  if (line.empty() || capture.Empty()) return;
  const SIZE size = vcl::TextExtent(FontFace, FontPoints, line);
  DrawShadowedText(capture, capture.Width() - size.cx - 6, capture.Height() - size.cy - 6, size, line);
}

void CapturePipeline::Process(vcl::TBitmap& capture, const CaptureSettings& settings,
                              const PositionLineSource& positionLine, const ShowMessage& showMessage,
                              std::string& lastSavedFile) {
  Monitors::CropToMonitor(capture, settings.monitorIndex, showMessage);
  capture.SetPixelFormat(vcl::TPixelFormat::pf24bit);
  DrawOverlayText(capture, settings.overlay, settings.overlayTop);
  if (settings.simulatorLine && positionLine) DrawPositionLine(capture, positionLine(settings.latLon));
  WriteSnapFile(capture, settings, lastSavedFile);
  HalfSize(half_, thumbnail_);
}

void CapturePipeline::WriteSnapFile(vcl::TBitmap& capture, const CaptureSettings& settings,
                                    std::string& lastSavedFile) {
  if (settings.halfSize) HalfSize(capture, half_);
  vcl::TBitmap& picture = settings.halfSize ? half_ : capture;
  // A file that appears under the chosen name before it could be created is never
  // overwritten: the next number is taken.
  do {
    lastSavedFile = numbering_.NextFreeName(settings.folder, settings.prefix, UtcDateText, FileExists);
  } while (!SaveToJpgFile(picture, lastSavedFile, settings.quality, FileCreation::New));
  if (!settings.halfSize) HalfSize(capture, half_);
}
