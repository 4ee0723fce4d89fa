#pragma once

#include <windows.h>

#include <deque>
#include <memory>
#include <string>

#include "base/Component.h"
#include "vcl/Control.h"

namespace vcl {

struct TMenuItem {
  std::string Caption;  // "&Open": the ampersand marks the access key
  TNotifyEvent OnClick;
};

// A popup menu of plain text items. Popup shows it and runs the chosen item's OnClick.
class TPopupMenu : public TComponent {
 public:
  TPopupMenu();
  ~TPopupMenu() override;

  TMenuItem& Add(const std::string& caption, TNotifyEvent onClick = {});
  const std::deque<TMenuItem>& Items() const { return items_; }

  // Shows the menu with its top-left corner at the screen point (x, y) and returns when it is
  // closed, after the chosen item's OnClick, if any, has run.
  void Popup(int x, int y);

  // The component that opened the menu last.
  TComponent* PopupComponent = nullptr;

 private:
  class OwnerWindow;
  std::deque<TMenuItem> items_;  // stable addresses for the references Add hands out
  std::unique_ptr<OwnerWindow> owner_;
};

}  // namespace vcl
