#pragma once

#include <windows.h>

#include <shellapi.h>

#include <memory>
#include <string>

#include "base/Component.h"
#include "components/TrayShell.h"
#include "vcl/Control.h"
#include "vcl/Handles.h"
#include "vcl/PopupMenu.h"

// Puts the application into the notification area while it is minimized: the icon is added
// and the taskbar button hidden on the application's minimize notification, and both are
// reversed on its restore notification. The icon speaks version 4 of the shell's protocol;
// its notifications become the events OnLeftClick, OnDblClick (a double click, or Enter or Space
// on the icon; by default: restore the application) and OnRightClick (the right button,
// Shift+F10 or the menu key; by default: the PopupMenu where the shell anchors it).
class TSystray : public vcl::TComponent {
 public:
  // The message the shell sends to MessageWindow for mouse actions over the icon.
  static constexpr UINT TrayCallbackMessage = 0x0800;

  explicit TSystray(TrayShell& shell = SystemTrayShell());
  ~TSystray() override;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool value);
  // The icon to show; null shows the program's own. Setting it copies the given icon.
  HICON Icon() const { return icon_.get(); }
  void SetIcon(HICON value);
  // The tooltip; one longer than the shell's buffer is cut and ends in "...".
  const std::string& Hint() const { return hint_; }
  void SetHint(const std::string& value);
  vcl::TPopupMenu* PopupMenu() const { return popupMenu_; }
  void SetPopupMenu(vcl::TPopupMenu* value);

  bool IconShown() const { return iconShown_; }
  HWND MessageWindow() const;

  // Shows a balloon with a warning icon at the tray icon; texts too long for the shell's
  // buffers are cut and end in "...". Only while the icon is shown: false otherwise, and when
  // the shell refuses it.
  bool ShowNotification(const std::string& title, const std::string& text);
  // The same with the information icon and no sound of its own, a word the user asked for; the
  // shell holds it back during its quiet time.
  bool ShowInformation(const std::string& title, const std::string& text);

  vcl::TNotifyEvent OnDblClick;
  vcl::TNotifyEvent OnLeftClick;
  vcl::TNotifyEvent OnRightClick;
  // The user clicked the latest balloon.
  vcl::TNotifyEvent OnBalloonClick;

  // Hooked to the application's minimize and restore notifications.
  virtual void Minimize();
  virtual void Restore();
  // Fire OnDblClick, OnLeftClick and OnRightClick.
  virtual void DblClick();
  virtual void LeftClick();
  virtual void RightClick();

  void DefaultOnDblClickEvent();
  void DefaultOnRightClickEvent();

 protected:
  void Freed(vcl::TComponent* component) override;

 private:
  class Window;
  struct ApplicationHook;

  // The messages of MessageWindow; false for those left to the default procedure.
  bool WndProc(UINT msg, WPARAM wParam, LPARAM lParam);
  void CreateIcon();
  void UpdateIcon();
  void DestroyIcon();
  HICON GetIconHandle();
  void SetTip();
  bool ShowBalloon(const std::string& title, const std::string& text, DWORD infoFlags);

  TrayShell& shell_;
  std::unique_ptr<Window> messageWindow_;
  bool iconShown_ = false;
  bool enabled_ = true;
  vcl::UniqueIcon icon_;         // the assigned icon, a copy of our own
  vcl::UniqueIcon programIcon_;  // shown when none is assigned
  std::string hint_;
  vcl::TPopupMenu* popupMenu_ = nullptr;
  NOTIFYICONDATAW iconData_{};  // kept between the add, modify and delete calls
  bool version4_ = false;       // the shell took NOTIFYICON_VERSION_4 for the icon shown
  POINT menuAnchor_{};          // where the shell asked for the menu
};
