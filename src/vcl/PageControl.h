#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vcl/CustomControl.h"

namespace vcl {

// One page of a page control: a container for controls, shown while its tab is active.
class TTabSheet : public TCustomControl {
 public:
  TTabSheet(HWND pageControl, const std::string& caption);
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

class TPageControl : public TControl {
 public:
  explicit TPageControl(const Placement& at);
  TTabSheet& AddPage(const std::string& caption);
  void SetActivePage(TTabSheet& page);
  TTabSheet* ActivePage() const;
  // Fills the parent's client rectangle above the given bottom margin (in pixels).
  void FillParent(int bottomMargin);
  bool Reflected(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 private:
  void ShowSelected();
  void LayoutPages();
  std::vector<std::unique_ptr<TTabSheet>> pages_;
};

}  // namespace vcl
