#include "vcl/WindowObject.h"

namespace vcl {

namespace {
const wchar_t kObjectProperty[] = L"Glimpso.Object";
}

void AttachObject(HWND hwnd, TWindowObject* object) {
  SetPropW(hwnd, kObjectProperty, object);
}

void DetachObject(HWND hwnd) {
  RemovePropW(hwnd, kObjectProperty);
}

TWindowObject* AttachedObject(HWND hwnd) {
  return static_cast<TWindowObject*>(GetPropW(hwnd, kObjectProperty));
}

}  // namespace vcl
