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

class TForm;

// What a form asks of the application that keeps it; the application gives itself to each form
// it adopts (Application.h). A form without one is never the main form.
class TFormOwner {
 public:
  virtual bool IsMainForm(const TForm& form) const = 0;
  virtual void Terminate() = 0;
  virtual void Minimize() = 0;

 protected:
  ~TFormOwner() = default;
};

// A top-level window with a caption, a font for its controls, close handling and key preview.
// It is laid out at its own DPI from its creation on. Like a dialog, it keeps the focus on one of
// its controls: the one last focused when it is activated again, or the first, and the control
// a WM_NEXTDLGCTL names (at once while the form is active, else at its next activation).
class TForm : public TWindow {
 public:
  explicit TForm(const FormDesign& design);
  ~TForm() override;

  void SetOwner(TFormOwner* owner) { owner_ = owner; }

  void SetCaption(const std::string& caption);
  std::string Caption() const;
  void Hide();
  // Asks the form to close: OnClose decides; the main form's close ends the application.
  void Close();
  bool KeyPreview() const { return keyPreview_; }
  // The DPI the form is laid out for: the window's own, from its creation on.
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

 private:
  bool IsMain() const { return owner_ && owner_->IsMainForm(*this); }
  // Sizes the window for its client area at its DPI, centred in the work area if so designed.
  void Place(const FormDesign& design);
  void MakeFont();
  void FocusControl(HWND control);
  void RestoreFocus();
  void ApplyDpi(int dpi, const RECT& suggested);
  static BOOL CALLBACK ApplyDpiToChild(HWND child, LPARAM self);

  std::string fontFace_;
  int fontPixels_;
  int dpi_;
  UniqueFont font_;
  bool keyPreview_;
  TFormOwner* owner_ = nullptr;
  HWND focused_ = nullptr;  // the control to give the focus to when the form is activated
};

}  // namespace vcl
