#pragma once

// One way from a window handle to the C++ object that owns the window, for forms and
// controls alike: the object is attached to its handle as a window property.

#include <windows.h>

namespace vcl {

class TWindowObject {
 public:
  virtual ~TWindowObject() = default;
};

void AttachObject(HWND hwnd, TWindowObject* object);
void DetachObject(HWND hwnd);
TWindowObject* AttachedObject(HWND hwnd);

// The object of the given type attached to the window, or null.
template <typename T>
T* ObjectFromHandle(HWND hwnd) {
  return hwnd ? dynamic_cast<T*>(AttachedObject(hwnd)) : nullptr;
}

}  // namespace vcl
