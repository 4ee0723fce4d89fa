#pragma once

// The one source of DPI for layout: the window's own. Windows 10 1607 brought per-window DPI
// and the metrics for a DPI; on older systems the window's DC tells the system DPI, which the
// old calls already use. The newer calls are loaded at run time (the build targets Windows 7).

#include <windows.h>

namespace vcl {

// The DPI the window is shown at; for a null window, the system's.
int WindowDpi(HWND window);

// A system metric (SM_*) at the given DPI.
int SystemMetric(int index, int dpi);

// The window rectangle around a client rectangle at the given DPI (the frame grows with it).
RECT WindowRectForClient(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, int dpi);

// Layout units (96 DPI) in pixels at the given DPI.
inline int ScaleToDpi(int units, int dpi) {
  return MulDiv(units, dpi, 96);
}

}  // namespace vcl
