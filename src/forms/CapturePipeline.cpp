#include "forms/CapturePipeline.h"

#include <windows.h>

#include "forms/SnapFileName.h"
#include "imaging/Antialias.h"
#include "imaging/Jpegvclglue.h"
#include "util/Text.h"
#include "vcl/Canvas.h"

namespace {

constexpr COLORREF OverlayColour = 49407;  // 0x00C0FF: amber
constexpr COLORREF ShadowColour = RGB(0, 0, 0);
constexpr int FontPoints = 24;

// Every candidate name takes the next number, free or not; the count runs for the whole run.
int NextFileNumber = 1;

bool FileExists(const std::string& name) {
  return GetFileAttributesA(name.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void DrawShadowedText(vcl::TBitmap& capture, int shadowX, int shadowY, int textX, int textY,
                      const std::string& text) {
  vcl::TCanvas& canvas = capture.Canvas();
  canvas.SetBrushClear(true);
  canvas.SetFontColor(ShadowColour);
  canvas.TextOutAt(shadowX, shadowY, text);
  canvas.SetFontColor(OverlayColour);
  canvas.TextOutAt(textX, textY, text);
}

}  // namespace

std::string UtcDateText() {
  SYSTEMTIME now;
  GetSystemTime(&now);
  return DateText(now.wYear, now.wMonth, now.wDay);
}

void DrawOverlayText(vcl::TBitmap& capture, const std::string& overlay) {
  const std::string text = TrimBlanks(overlay);
  if (text.empty() || capture.Empty()) return;
  capture.Canvas().SetFont("Arial", FontPoints);
  DrawShadowedText(capture, 16, 16, 14, 14, text);
}

void DrawPositionLine(vcl::TBitmap& capture, const std::string& line) {
  if (line.empty() || capture.Empty()) return;
  vcl::TCanvas& canvas = capture.Canvas();
  canvas.SetFont("Arial", FontPoints);
  const SIZE size = canvas.TextExtent(line);
  const int w = capture.Width(), h = capture.Height();
  DrawShadowedText(capture, w - size.cx - 4, h - size.cy - 4, w - size.cx - 6, h - size.cy - 6, line);
}

void WriteSnapFile(vcl::TBitmap& capture, const SnapFileSettings& settings, std::string& lastSavedFile,
                   vcl::TBitmap& half) {
  capture.SetPixelFormat(vcl::TPixelFormat::pf24bit);
  if (settings.halfSize) HalfSize(capture, half);
  vcl::TBitmap& picture = settings.halfSize ? half : capture;
  for (;;) {
    const int number = NextFileNumber++;
    const std::string name = SnapFileName(settings.folder, settings.prefix, UtcDateText(), number);
    if (FileExists(name)) continue;
    lastSavedFile = name;
    if (SaveToJpgFile(picture, name, settings.quality, FileCreation::New)) break;
  }
  if (!settings.halfSize) HalfSize(capture, half);
}
