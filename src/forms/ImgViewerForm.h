#pragma once

#include <string>

#include "background/WindowTask.h"
#include "imaging/BackgroundDecode.h"
#include "vcl/Form.h"
#include "vcl/Image.h"

// Shows one screenshot at its actual size; hidden until a file is viewed, then reused for every
// file. A click on the picture or the window closes (hides) it. A picture larger than the work
// area is shown in a window that fits the work area, scrolled with its scroll bars, the mouse
// wheel or the arrow keys, still at actual size.
class TImgViewer : public vcl::TForm {
 public:
  TImgViewer();
  ~TImgViewer() override;

  // Decodes the JPEG file with LoadFromJpgFile off the window thread, then shows it, the
  // window sized to it. The first time the window is centred over centreOver (a negative left or
  // top becoming 0), later it stays where it was left; either way it is kept inside the work
  // area. Returns at once; until the picture is in, a visible viewer shows the previous one. A
  // file that cannot be read raises LoadFromJpgFile's error, when its decode ends, before the
  // picture, caption, size or visibility change. A newer file, or closing the viewer, abandons
  // the decode.
  void ShowFile(const std::string& path, HWND centreOver);
  // Shows the picture of ShowFile once its decode has ended, or raises its error; nothing before
  // that. The decode's notice calls it.
  void PictureDecoded();
  const BackgroundTask<vcl::TBitmap>& Decoding() const { return decode_.Task(); }

  void ImgClick();
  void FormClick();

  vcl::TImage Img{{Handle(), 0, 0, 0, 0}, true};

 protected:
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void DpiChanged(int oldDpi) override;

 private:
  void FitToPicture(HWND centreOver);
  void ScrollTo(int x, int y);
  void Scroll(int bar, WORD request);
  // Arrows, page keys, Home and End; false for any other key.
  bool ScrollByKey(WPARAM key);
  void ScrollByWheel(int bar, short delta);

  WindowTask<vcl::TBitmap> decode_{[this] { PictureDecoded(); }, CapturePausing::Pauses};
  std::string decodingPath_;
  HWND centreOver_ = nullptr;

  bool placed_ = false;   // shown before: stays where the user left it
  bool pressed_ = false;  // a button went down inside the viewer, so its release is a click here
  int scrollX_ = 0;
  int scrollY_ = 0;
};

extern TImgViewer* ImgViewer;
