#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "vcl/Handles.h"
#include "vcl/Window.h"

namespace vcl {

enum class TCloseAction { caNone, caHide, caFree, caMinimize };

// Modifier keys held with a key press.
struct TShiftState {
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
};

struct FormDesign {
  std::string className;  // the window class, named after the form class: "TMain"
  std::string caption;
  int clientWidth = 0;  // 96-DPI units
  int clientHeight = 0;
  DWORD style = WS_OVERLAPPEDWINDOW;
  std::string fontFace = "Arial";
  int fontPixels = 16;
  bool keyPreview = false;
  bool centred = true;
};

// A top-level window with a caption, a font for its controls, close handling and key preview.
class TForm : public TWindow {
 public:
  explicit TForm(const FormDesign& design);
  ~TForm() override;

  void SetCaption(const std::string& caption);
  std::string Caption() const;
  void Hide();
  // Asks the form to close: OnClose decides; the main form's close ends the application.
  void Close();
  bool KeyPreview() const { return keyPreview_; }
  // The DPI the form is laid out for: the screen's at first, the monitor's after a move.
  int Dpi() const { return dpi_; }

  std::function<void(TCloseAction& action)> OnClose;
  // Key seen before the focused control when KeyPreview is on; setting it to 0 consumes it.
  std::function<void(WORD& key, TShiftState shift)> OnKeyDown;

 protected:
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  // Client area left for the form's own layout when it changes size.
  virtual void Resized() {}
  // After the form moved to a monitor of another DPI: its controls are placed and its font made
  // again at the new DPI before this runs, with the DPI it had before.
  virtual void DpiChanged(int /*oldDpi*/) {}
  // Layout units (96 DPI) in pixels at the form's DPI now.
  int ScaleUnits(int units) const { return MulDiv(units, dpi_, 96); }

 private:
  void MakeFont();
  void ApplyDpi(int dpi, const RECT& suggested);
  static BOOL CALLBACK ApplyDpiToChild(HWND child, LPARAM self);

  std::string fontFace_;
  int fontPixels_;
  int dpi_;
  UniqueFont font_;
  bool keyPreview_;
};

}  // namespace vcl
