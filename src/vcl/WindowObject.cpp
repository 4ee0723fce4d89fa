#include "vcl/WindowObject.h"

#include <commctrl.h>

#include "vcl/WideText.h"

namespace vcl {

namespace {
const wchar_t kObjectProperty[] = L"Glimpso.Object";
constexpr UINT_PTR kWatchId = 0x4F574E;  // "OWN"
}  // namespace

TWindowObject::~TWindowObject() {
  DestroyHandle();
}

void TWindowObject::Own(HWND hwnd) {
  hwnd_ = hwnd;
  SetPropW(hwnd, kObjectProperty, this);
  SetWindowSubclass(hwnd, &TWindowObject::WatchProc, kWatchId, reinterpret_cast<DWORD_PTR>(this));
}

void TWindowObject::DestroyHandle() {
  HWND hwnd = hwnd_;
  if (!hwnd) return;
  hwnd_ = nullptr;
  RemovePropW(hwnd, kObjectProperty);
  RemoveWindowSubclass(hwnd, &TWindowObject::WatchProc, kWatchId);
  DestroyWindow(hwnd);
}

LRESULT CALLBACK TWindowObject::WatchProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                          DWORD_PTR data) {
  if (msg != WM_NCDESTROY) return DefSubclassProc(hwnd, msg, wParam, lParam);
  // The window goes before its object: the object's procedure has its last message first.
  const LRESULT result = DefSubclassProc(hwnd, msg, wParam, lParam);
  RemovePropW(hwnd, kObjectProperty);
  RemoveWindowSubclass(hwnd, &TWindowObject::WatchProc, kWatchId);
  reinterpret_cast<TWindowObject*>(data)->hwnd_ = nullptr;
  return result;
}

TWindowObject::UnwatchedScope::UnwatchedScope(TWindowObject& object) : object_(object) {
  if (object_.hwnd_) RemoveWindowSubclass(object_.hwnd_, &TWindowObject::WatchProc, kWatchId);
}

TWindowObject::UnwatchedScope::~UnwatchedScope() {
  if (object_.hwnd_)
    SetWindowSubclass(object_.hwnd_, &TWindowObject::WatchProc, kWatchId,
                      reinterpret_cast<DWORD_PTR>(&object_));
}

TWindowObject* AttachedObject(HWND hwnd) {
  return static_cast<TWindowObject*>(GetPropW(hwnd, kObjectProperty));
}

std::string WindowText(HWND hwnd) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(hwnd)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()))));
  return FromWide(text);
}

}  // namespace vcl
