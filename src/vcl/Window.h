#pragma once

#include <windows.h>

#include <string>

#include "vcl/Handles.h"
#include "vcl/WindowObject.h"

namespace vcl {

// A window of a class of our own whose messages arrive at the virtual WndProc. The object owns
// its window: the window goes when the object goes.
class TWindow : public TWindowObject {
 public:
  TWindow() = default;
  ~TWindow() override;
  TWindow(const TWindow&) = delete;
  TWindow& operator=(const TWindow&) = delete;

  HWND Handle() const { return hwnd_.get(); }

 protected:
  // Registers the class once (CS_DBLCLKS) and creates the window with this object attached.
  void CreateWindowOfClass(const std::string& className, DWORD style, DWORD exStyle, const std::string& text,
                           int x, int y, int width, int height, HWND parent, HBRUSH background);
  virtual LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT DefaultProc(UINT msg, WPARAM wParam, LPARAM lParam);
  void DestroyHandle();

 private:
  static LRESULT CALLBACK StaticWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
  UniqueWindow hwnd_;
};

// A window's text (UTF-8).
std::string WindowText(HWND hwnd);

// Registers a window class of this program once (double clicks, the program's icon).
void RegisterWindowClass(const std::string& className, WNDPROC proc, HBRUSH background);

// Sizes in the layout are in 96-DPI units; this scales them to the screen once.
int Scale(int units);

// Child controls send WM_COMMAND, WM_NOTIFY, WM_HSCROLL and WM_CTLCOLOR* to their parent;
// a container passes them back to the control object. True when the control took it.
bool ReflectToControl(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

}  // namespace vcl
