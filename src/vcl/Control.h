#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "vcl/Handles.h"
#include "vcl/WindowObject.h"

namespace vcl {

class TFont;

// Where a child control sits: its parent window and its rectangle in 96-DPI units.
struct Placement {
  HWND parent = nullptr;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// The placement in pixels at the given DPI.
RECT PlacedRect(const Placement& at, int dpi);

// A child window made from a system control class (edit, button, ...), owned by its object as
// every window is (WindowObject.h); the parent reflects notifications back to it.
class TControl : public TWindowObject {
 public:
  ~TControl() override;

  void SetText(const std::string& text);
  std::string Text() const;
  void SetVisible(bool visible);
  bool Visible() const;
  // Tooltip text shown when the mouse rests on the control.
  void SetHint(const std::string& hint);
  // Where the control was placed when it was made; a page's layout starts from it.
  const Placement& Placed() const { return placement_; }
  // Places the control at its layout at the given DPI (one with no size keeps its size).
  virtual void ApplyDpi(int dpi);

  // A notification reflected by the parent (WM_COMMAND, WM_NOTIFY, WM_HSCROLL, WM_CTLCOLOR*).
  virtual bool Reflected(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

 protected:
  TControl() = default;
  void Create(const Placement& at, const char* windowClass, DWORD style, DWORD exStyle,
              const std::string& text);
  virtual void Command(WORD /*code*/) {}

 private:
  UniqueWindow tooltip_;
  Placement placement_;
};

// Child controls send WM_COMMAND, WM_NOTIFY, WM_HSCROLL and WM_CTLCOLOR* to their parent;
// a container passes them back to the control object. True when the control took it.
bool ReflectToControl(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result);

using TNotifyEvent = std::function<void()>;
// A typed character; setting it to 0 consumes it.
using TKeyPressEvent = std::function<void(char& key)>;

class TLabel : public TControl {
 public:
  TLabel(const Placement& at, const std::string& caption);
};

class TButton : public TControl {
 public:
  TButton(const Placement& at, const std::string& caption);
  TNotifyEvent OnClick;
  void Click();

 protected:
  void Command(WORD code) override;
};

class TCheckBox : public TControl {
 public:
  TCheckBox(const Placement& at, const std::string& caption);
  bool Checked() const;
  void SetChecked(bool checked);
  TNotifyEvent OnClick;  // the user changed the check mark

 protected:
  void Command(WORD code) override;
};

class TEdit : public TControl {
 public:
  explicit TEdit(const Placement& at, DWORD style = ES_AUTOHSCROLL);
  TNotifyEvent OnChange;
  TKeyPressEvent OnKeyPress;

 protected:
  void Command(WORD code) override;

 private:
  static LRESULT CALLBACK SubclassProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
};

// A read-only multi-line text with a vertical scroll bar.
class TMemo : public TEdit {
 public:
  explicit TMemo(const Placement& at);
  void SetLines(const std::initializer_list<const char*>& lines);
};

class TComboBox : public TControl {
 public:
  explicit TComboBox(const Placement& at);  // a drop-down list: the user cannot type
  void Clear();
  void Add(const std::string& item);
  int ItemIndex() const;  // -1 when nothing is selected
  void SetItemIndex(int index);
  TNotifyEvent OnChange;

 protected:
  void Command(WORD code) override;
};

// A horizontal scroll bar with a position between Min and Max.
class TScrollBar : public TControl {
 public:
  TScrollBar(const Placement& at, int min, int max, int smallChange, int largeChange);
  int Position() const { return position_; }
  // Brings the value into range; fires OnChange when the position changes.
  void SetPosition(int position);
  TNotifyEvent OnChange;
  bool Reflected(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  int min_, max_, smallChange_, largeChange_;
  int position_;
};

}  // namespace vcl
