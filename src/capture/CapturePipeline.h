#pragma once

#include <functional>
#include <string>

#include "capture/CaptureSettings.h"
#include "capture/SnapFileName.h"
#include "vcl/Bitmap.h"

// The steps of a capture once its bitmap is off the clipboard: crop to the chosen monitor,
// 24 bits per pixel, overlay text, position line, a free numbered file, the thumbnail. It knows
// nothing of windows, so it runs the same from the clipboard viewer and from a test.
class CapturePipeline {
 public:
  // The position line to draw, or empty; asked only when the settings want the line.
  using PositionLineSource = std::function<std::string(bool latLon)>;
  // Shows a notice about the crop; the capture goes on afterwards.
  using ShowMessage = std::function<void(const std::string& text)>;

  // Processes and writes the capture. lastSavedFile names the file once it is complete under
  // its numbered name. Errors are raised as vcl::Exception, and then no file is left behind:
  // a prefix a file name cannot hold and a picture size JPEG cannot hold are refused before
  // anything is written ("Save screenshot: <reason>").
  void Process(vcl::TBitmap& capture, const CaptureSettings& settings, const PositionLineSource& positionLine,
               const ShowMessage& showMessage, std::string& lastSavedFile);

  // A quarter of the cropped capture, made by the latest Process. A caller may swap it out:
  // the pipeline then draws the next thumbnail into the memory it gets back.
  vcl::TBitmap& Thumbnail() { return thumbnail_; }

 private:
  void WriteSnapFile(vcl::TBitmap& capture, const CaptureSettings& settings, std::string& lastSavedFile);

  SnapNumbering numbering_;
  // The half-size picture (when the settings want one) and the thumbnail, kept between
  // captures: a capture of the same size then writes into memory the program already has,
  // which costs less than fresh pages.
  vcl::TBitmap half_;
  vcl::TBitmap thumbnail_;
};

// The overlay text at the top left, 14 px from the left and top pixels from the top, in amber
// over a black shadow (Arial 24 pt); blanks and control characters around the text are
// dropped, and a text of nothing else draws nothing.
void DrawOverlayText(vcl::TBitmap& capture, const std::string& overlay, int top = kDefaultOverlayTop,
                     const TextStyle& style = {});

// The flight-simulator position line at the bottom right, in the same font and colours.
void DrawPositionLine(vcl::TBitmap& capture, const std::string& line, const TextStyle& style = {});

// Today's date in UTC, as the file names carry it: "2007-jun-18".
std::string UtcDateText();
