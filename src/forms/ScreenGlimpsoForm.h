#pragma once

#include <string>

#include "capture/CapturePipeline.h"
#include "vcl/Control.h"
#include "vcl/Form.h"

// The hidden member of the clipboard viewer chain: every bitmap put on the clipboard becomes a
// numbered JPEG file in the folder of the main window's settings.
class TScreenGlimpso : public vcl::TForm {
 public:
  TScreenGlimpso();
  ~TScreenGlimpso() override;

  // The full path of the file named by the latest capture of this run.
  std::string LastSavedFile;

 protected:
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  void Capture();
  void PassOn(UINT msg, WPARAM wParam, LPARAM lParam);

  // The next window in the clipboard viewer chain.
  HWND NextViewer = nullptr;
  bool readingClipboard_ = false;
  CapturePipeline pipeline_;
  vcl::TLabel Label1{{Handle(), 8, 8, 300, 20}, "This form will normally be not visible"};
};

extern TScreenGlimpso* ScreenGlimpso;
