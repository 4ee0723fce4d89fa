#pragma once

#include <string>

#include "vcl/Bitmap.h"
#include "vcl/Control.h"
#include "vcl/Form.h"

// The hidden member of the clipboard viewer chain: every bitmap put on the clipboard becomes a
// numbered JPEG file in the folder of the main window's settings.
class TScreenGlimpso : public vcl::TForm {
 public:
  TScreenGlimpso();
  ~TScreenGlimpso() override;

  // Today's date in UTC as "2007-jun-18".
  static std::string DateText();

  // The full path of the file named by the latest capture of this run.
  std::string LastSavedFile;

 protected:
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  void Capture();
  void PassOn(UINT msg, WPARAM wParam, LPARAM lParam);

  bool readingClipboard_ = false;
  // The half-size picture and the thumbnail, kept between captures: a capture of the same size
  // then writes into memory the program already has, which costs less than fresh pages.
  vcl::TBitmap half_;
  vcl::TBitmap thumbnail_;
  vcl::TLabel Label1{{Handle(), 8, 8, 300, 20}, "This form will normally be not visible"};
};

extern TScreenGlimpso* ScreenGlimpso;
