#pragma once

#include <string>

#include "base/Bitmap.h"
#include "forms/PageHost.h"
#include "vcl/Control.h"
#include "vcl/Image.h"
#include "vcl/PageControl.h"

// The "Last snap" page: a welcome text before the first capture of the run, then the name and a
// reduced copy of the latest one; a click on the copy puts its path on the clipboard, a double
// click shows it at actual size.
class LastSnapPage {
 public:
  LastSnapPage(vcl::TTabSheet& sheet, const PageHost& host);

  // Shows a finished capture, saved as fileName. thumbnail gets the previous picture back.
  void ShowCapture(const std::string& fileName, vcl::TBitmap& thumbnail);
  // Says, below the welcome text, that PrintScreen opens the system's own capture tool.
  void ShowCaptureToolNotice();
  // Fits the welcome text and the notice to the page, at the window's DPI.
  void Layout(int dpi);

  vcl::TTabSheet& MainSheet;
  vcl::TLabel NameLab{MainSheet.At(8, 6, 580, 20), "Last saved:"};
  vcl::TImage Img{MainSheet.At(8, 30, 0, 0), true};
  vcl::TMemo IntroMemo{MainSheet.At(0, 0, 600, 440)};
  // Shown when PrintScreen opens the system's capture tool instead.
  vcl::TLabel SnippingLab{MainSheet.At(8, 446, 590, 40), ""};

  // The file saved by the latest capture of this run; empty before the first.
  const std::string& SavedFile() const { return LastSavedFile; }

 private:
  void MainSheetShow();
  void ImgClick();
  void ImgDblClick();

  PageHost host_;
  // The full path of the file saved by the latest capture of this run: what the gestures name.
  std::string LastSavedFile;
};
