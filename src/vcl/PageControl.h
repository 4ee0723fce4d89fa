#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vcl/CustomControl.h"

namespace vcl {

// One page of a page control: a container for controls, shown while its tab is active. As in a
// property sheet, the pages are siblings of the tab strip, not its children, so that the dialog
// navigation has the strip as one Tab stop and each page's controls as the others.
class TTabSheet : public TCustomControl {
 public:
  TTabSheet(HWND parent, const std::string& caption);
  const std::string& Caption() const { return caption_; }
  TNotifyEvent OnShow;
  TNotifyEvent OnHide;  // another page's tab was chosen
  TNotifyEvent OnResize;
  // Placement of a control on this page (96-DPI units).
  Placement At(int left, int top, int width, int height) const {
    return {Handle(), left, top, width, height};
  }

 protected:
  LRESULT CustomProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  std::string caption_;
};

// The page switches of a property sheet: Ctrl+Tab and Ctrl+PgDn to the next page, Ctrl+Shift+Tab
// and Ctrl+PgUp to the previous one, round. 0 for a key that switches nothing.
int PageStepForKey(WORD key, bool ctrl, bool shift, bool alt);

class TPageControl : public TControl {
 public:
  explicit TPageControl(const Placement& at);
  TTabSheet& AddPage(const std::string& caption);
  // Shows the page; the focus goes to its first control (at once when the window is active,
  // else when it is next activated).
  void SetActivePage(TTabSheet& page);
  TTabSheet* ActivePage() const;
  // A page switch by key, from anywhere in the window (PageStepForKey): true when it was one.
  bool SwitchPageByKey(WORD key, bool ctrl, bool shift, bool alt);
  // Fills the parent's client rectangle above the given bottom margin (in pixels).
  void FillParent(int bottomMargin);
  bool Reflected(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  void ShowSelected();
  void FocusFirstControl(TTabSheet& page);
  void LayoutPages();
  std::vector<std::unique_ptr<TTabSheet>> pages_;
};

}  // namespace vcl
