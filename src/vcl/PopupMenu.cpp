#include "vcl/PopupMenu.h"

#include "vcl/Handles.h"
#include "vcl/WideText.h"
#include "vcl/Win32Error.h"
#include "vcl/Window.h"

namespace vcl {

// The hidden window that owns the menu while it is tracked. A menu only closes on a click
// elsewhere when its owner is the foreground window, so it cannot be a message-only window.
class TPopupMenu::OwnerWindow : public TWindow {
 public:
  OwnerWindow() {
    CreateWindowOfClass("TPopupMenuOwner", WS_POPUP, WS_EX_TOOLWINDOW, "", 0, 0, 0, 0, nullptr, nullptr);
  }
};

TPopupMenu::TPopupMenu() : owner_(std::make_unique<OwnerWindow>()) {}

TPopupMenu::~TPopupMenu() = default;

TMenuItem& TPopupMenu::Add(const std::string& caption, TNotifyEvent onClick) {
  return items_.emplace_back(TMenuItem{caption, std::move(onClick)});
}

void TPopupMenu::Popup(int x, int y) {
  UniqueMenu menu(CreatePopupMenu());
  if (!menu) throw Win32Error("TPopupMenu::Popup: CreatePopupMenu");
  UINT_PTR id = 0;
  for (const TMenuItem& item : items_)
    if (!AppendMenuW(menu.get(), MF_STRING, ++id, ToWide(item.Caption).c_str()))
      throw Win32Error("TPopupMenu::Popup: AppendMenu");

  HWND owner = owner_->Handle();
  SetForegroundWindow(owner);
  const UINT chosen = static_cast<UINT>(
      TrackPopupMenuEx(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, x, y, owner, nullptr));
  // Makes the owner leave the foreground properly, so that the next popup also closes on a
  // click elsewhere.
  PostMessageW(owner, WM_NULL, 0, 0);

  if (chosen >= 1 && chosen <= items_.size()) {
    const TNotifyEvent& onClick = items_[chosen - 1].OnClick;
    if (onClick) onClick();
  }
}

}  // namespace vcl
