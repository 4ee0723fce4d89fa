#pragma once

#include "base/Bitmap.h"
#include "vcl/CustomControl.h"

namespace vcl {

// Shows a picture at 1:1 from its top-left corner; with AutoSize it takes the picture's size.
class TImage : public TCustomControl {
 public:
  TImage(const Placement& at, bool autoSize);
  // Shows the given picture; the bitmap given receives the previous one, so that a caller can
  // draw the next picture into memory that is already allocated.
  void SwapPicture(TBitmap& picture);
  const TBitmap& Picture() const { return picture_; }
  // Draws the picture centred in the control (never stretched) instead of at the top left.
  void SetCentred(bool centred);
  // Shows nothing.
  void Clear();

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;

 protected:
  LRESULT CustomProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  TBitmap picture_;
  bool autoSize_;
  bool centred_ = false;
};

}  // namespace vcl
