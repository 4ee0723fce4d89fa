#pragma once

#include <windows.h>

#include <string>

#include "vcl/Control.h"

namespace vcl {

// A status bar of one panel without bevel. A text wider than the bar is shown shortened in the
// middle (MiddleEllipsis.h), with the whole text as the bar's tooltip; the bar's window text
// (WM_GETTEXT) is always the whole text.
class TStatusBar : public TControl {
 public:
  explicit TStatusBar(HWND parent);
  void SetPanelText(const std::string& text);  // the first and only panel
  const std::string& PanelText() const { return text_; }
  // Follows the parent's size, shortening the text anew for the new width.
  void Resize();

 private:
  void ShowPanelText();
  static LRESULT CALLBACK SubclassProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);

  std::string text_;
  bool hinted_ = false;
};

}  // namespace vcl
