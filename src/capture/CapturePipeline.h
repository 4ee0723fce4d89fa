#pragma once

#include <functional>
#include <string>

#include "base/Bitmap.h"
#include "capture/CaptureSettings.h"
#include "capture/PositionStamp.h"
#include "capture/SnapFileName.h"
#include "capture/StyledFont.h"
#include "capture/TakenPicture.h"
#include "imaging/ExifBlock.h"
#include "vcl/Canvas.h"

// The steps of a capture once its bitmap is off the clipboard: crop to the chosen monitor,
// 24 bits per pixel, overlay text, position line, a free numbered file, the thumbnail. It knows
// nothing of windows, so it runs the same from the clipboard viewer and from a test.
class CapturePipeline {
 public:
  // Shows a notice about the crop; the capture goes on afterwards.
  using ShowMessage = std::function<void(const std::string& text)>;

  // Processes and writes the capture, with an EXIF block that tells when it was taken and,
  // when the settings want it and the simulator gave it, where: both as of the moment of taking,
  // however long the picture waited since. The position line is drawn when the settings want
  // it. Returns the full path of the file, complete under its numbered name. Errors are raised as
  // vcl::Exception, and then no file is left behind: a prefix a file name cannot hold and a picture size JPEG
  // cannot hold are refused before anything is written ("Save screenshot: <reason>").
  std::string Process(vcl::TBitmap& capture, const CaptureSettings& settings, const TakenAt& taken,
                      const ShowMessage& showMessage);

  // Process in its two steps, for a picture that may have to be written into a second folder
  // when the first refuses it: Prepare crops and draws once (the picture is changed) and gives
  // the EXIF facts; WriteSnapFile writes the prepared picture into the settings' folder, and may
  // be called again with another folder. Each raises as Process does.
  ExifFacts Prepare(vcl::TBitmap& capture, const CaptureSettings& settings, const TakenAt& taken,
                    const ShowMessage& showMessage);
  std::string WriteSnapFile(vcl::TBitmap& prepared, const CaptureSettings& settings, ExifFacts facts);

  // A quarter of the cropped capture, made by the latest Process. A caller may swap it out:
  // the pipeline then draws the next thumbnail into the memory it gets back.
  vcl::TBitmap& Thumbnail() { return thumbnail_; }

 private:
  // The overlay text at the top left, 14 px from the left and top pixels from the top, in its
  // style over a black shadow; blanks and control characters around the text are dropped, and a
  // text of nothing else draws nothing.
  void DrawOverlayText(vcl::TBitmap& capture, const std::string& overlay, int top, const TextStyle& style);
  // The flight-simulator position line at the bottom right, in its style over the same shadow.
  void DrawPositionLine(vcl::TBitmap& capture, const std::string& line, const TextStyle& style);
  void DrawShadowedText(vcl::TBitmap& capture, int x, int y, SIZE extent, const std::string& text,
                        const TextStyle& style, StyledFont& font);

  SnapNumbering numbering_;
  // Kept between captures too: making a font ready and a DC with a DIB to draw in costs more
  // than drawing the text.
  StyledFont overlayFont_;
  StyledFont positionFont_;
  vcl::CanvasMemory canvasMemory_;
  // The half-size picture (when the settings want one) and the thumbnail, kept between
  // captures: a capture of the same size then writes into memory the program already has,
  // which costs less than fresh pages.
  vcl::TBitmap half_;
  vcl::TBitmap thumbnail_;
};

// Today's date in UTC, as the file names carry it: "2007-jun-18".
std::string UtcDateText();
