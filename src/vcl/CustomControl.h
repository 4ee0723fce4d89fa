#pragma once

#include "vcl/Control.h"

namespace vcl {

// A control of a window class of our own; its messages arrive at CustomProc.
class TCustomControl : public TControl {
 protected:
  void CreateCustom(const Placement& at, const char* className, DWORD style, DWORD exStyle = 0);
  virtual LRESULT CustomProc(UINT msg, WPARAM wParam, LPARAM lParam);

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
};

}  // namespace vcl
