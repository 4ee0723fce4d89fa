#pragma once

#include <string>

#include "base/Bitmap.h"
#include "capture/CaptureSettings.h"

// What the clipboard window asks of the main window for each capture.
class CaptureHost {
 public:
  // The settings a capture uses, as they stand now.
  virtual CaptureSettings CurrentCaptureSettings() const = 0;
  // Makes sure the folder of the settings exists, offering to create it: false abandons the capture.
  virtual bool EnsureFolderExists() = 0;
  // A capture was saved as fileName, with the position line drawn on it (empty without one).
  // thumbnail, a quarter of it, gets the previous picture back.
  virtual void SnapSaved(const std::string& fileName, vcl::TBitmap& thumbnail,
                         const std::string& positionLine) = 0;
  // A picture offered on the clipboard could not be had, and why.
  virtual void ReportMissedCapture(const std::string& reason) = 0;

 protected:
  ~CaptureHost() = default;
};
