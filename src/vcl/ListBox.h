#pragma once

#include <string>
#include <vector>

#include "vcl/Control.h"

namespace vcl {

// A list of text items that allows several to be selected; the current item is the one with
// the focus rectangle.
class TListBox : public TControl {
 public:
  TListBox(const Placement& at, int itemHeight);
  // Replaces every item in one go (storage reserved up front, one redraw).
  void SetItems(const std::vector<std::string>& items);
  int Count() const;
  std::string Item(int index) const;
  // The focus item; -1 when the list is empty.
  int ItemIndex() const;
  void SetItemIndex(int index);
  std::vector<int> SelectedIndices() const;
  void ApplyDpi(int dpi) override;

  TNotifyEvent OnClick;     // the selection changed, by mouse or keyboard
  TNotifyEvent OnDblClick;  // an item was double-clicked
  // A key pressed while the list has the focus; setting it to 0 consumes it.
  std::function<void(WORD& key)> OnKeyDown;

  bool Reflected(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

 protected:
  void Command(WORD code) override;

 private:
  int itemHeight_;
};

}  // namespace vcl
