#pragma once

#include <windows.h>

#include <string>

#include "vcl/WindowObject.h"

namespace vcl {

// A window of a class of our own whose messages arrive at the virtual WndProc. It is owned by
// its object as every window is (WindowObject.h).
class TWindow : public TWindowObject {
 public:
  TWindow() = default;

 protected:
  // Registers the class once (CS_DBLCLKS) and creates the window with this object attached.
  void CreateWindowOfClass(const std::string& className, DWORD style, DWORD exStyle, const std::string& text,
                           int x, int y, int width, int height, HWND parent, HBRUSH background);
  virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT DefaultProc(UINT msg, WPARAM wParam, LPARAM lParam);

 private:
  static LRESULT CALLBACK StaticWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
};

// Registers a window class of this program once (double clicks, the program's icon).
void RegisterWindowClass(const std::string& className, WNDPROC proc, HBRUSH background);

}  // namespace vcl
