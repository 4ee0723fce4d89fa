#pragma once

#include <windows.h>

#include <string>

namespace vcl {

// Every window of this program belongs to one C++ object, a form or a control alike, by one rule:
// - the object owns its window: when the object goes first, it destroys the window;
// - when the window goes first (destroyed with its parent, or by the system), its WM_NCDESTROY
//   tells the object, which forgets the handle. A subclass of the window hears it, so the rule
//   holds for the system's control classes as for our own.
// The object is found from its handle through a window property (ObjectFromHandle); it is taken
// off before the object's destructor destroys the window, so no message of the window's last
// moments reaches an object half destroyed.
class TWindowObject {
 public:
  virtual ~TWindowObject();
  TWindowObject(const TWindowObject&) = delete;
  TWindowObject& operator=(const TWindowObject&) = delete;

  HWND Handle() const { return hwnd_; }

 protected:
  TWindowObject() = default;
  // Takes the window on: attaches this object to it and watches for its end.
  void Own(HWND hwnd);
  // Destroys the window now, if it is still there.
  void DestroyHandle();

  // The watch taken off the window for a burst of the object's own messages (a list filled with
  // thousands of names): under Wine a subclassed list box takes some 150 microseconds a string,
  // 1.5 s for 10,000, against 5 ms unwatched. Nothing in the scope may destroy the window.
  class UnwatchedScope {
   public:
    explicit UnwatchedScope(TWindowObject& object);
    ~UnwatchedScope();
    UnwatchedScope(const UnwatchedScope&) = delete;
    UnwatchedScope& operator=(const UnwatchedScope&) = delete;

   private:
    TWindowObject& object_;
  };

 private:
  static LRESULT CALLBACK WatchProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                    DWORD_PTR data);
  HWND hwnd_ = nullptr;
};

TWindowObject* AttachedObject(HWND hwnd);

// The object of the given type attached to the window, or null.
template <typename T>
T* ObjectFromHandle(HWND hwnd) {
  return hwnd ? dynamic_cast<T*>(AttachedObject(hwnd)) : nullptr;
}

// A window's text (UTF-8).
std::string WindowText(HWND hwnd);

}  // namespace vcl
