#pragma once

#include <functional>

#include "vcl/CustomControl.h"

namespace vcl {

// A vertical bar between two panes that the user drags sideways; OnMoved gets the bar's new
// left edge in its parent's client coordinates (pixels) while it is dragged.
class TSplitter : public TCustomControl {
 public:
  explicit TSplitter(const Placement& at);
  std::function<void(int left)> OnMoved;

 protected:
  LRESULT CustomProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  int grip_ = 0;  // where in the bar the mouse took hold
  bool dragging_ = false;
};

}  // namespace vcl
