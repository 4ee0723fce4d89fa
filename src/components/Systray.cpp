#include "components/Systray.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

#include "components/ProgramIcon.h"
#include "components/TrayTip.h"
#include "vcl/Application.h"
#include "vcl/Form.h"
#include "vcl/Win32Error.h"

namespace {

// The first layout of the record: understood by every shell, and the tooltip buffer that the
// tip is cut to fit. Every call but the balloon uses it, so the tip and the callback's
// parameters mean the same on every shell.
constexpr DWORD kIconDataSize = NOTIFYICONDATAW_V1_SIZE;
static_assert(kIconDataSize == offsetof(NOTIFYICONDATAW, szTip) + 64 * sizeof(WCHAR));
static_assert(kTrayTipMaxUnits + 1 == 64);
// The first layout ends with the tip, after two handles: its size follows the pointer size.
static_assert(kIconDataSize == (sizeof(void*) == 8 ? 168 : 152));
// The balloon's fields (NIF_INFO) begin after the first layout's end; the second layout is
// the smallest that holds them, and a shell reads only as much of the record as its size says.
constexpr DWORD kBalloonDataSize = NOTIFYICONDATAW_V2_SIZE;
static_assert(kBalloonDataSize == offsetof(NOTIFYICONDATAW, guidItem));
static_assert(kTrayBalloonTitleMaxUnits + 1 == std::size(NOTIFYICONDATAW{}.szInfoTitle));
static_assert(kTrayBalloonTextMaxUnits + 1 == std::size(NOTIFYICONDATAW{}.szInfo));

constexpr UINT kIconId = 1;

// The shell's notifications of version 4 (NOTIFYICON_VERSION_4, Vista and later): the event in
// LOWORD(lParam), the icon in HIWORD(lParam), the anchor in wParam. Under it the shell sends
// WM_CONTEXTMENU for the right button, Shift+F10 and the menu key, and NIN_KEYSELECT for Enter
// and Space; the standard tooltip needs NIF_SHOWTIP.
constexpr UINT kTrayVersion = 4;
constexpr UINT kShowTipFlag = 0x80;  // NIF_SHOWTIP

// The application's window: its taskbar button is the main form's.
HWND ApplicationWindow() {
  vcl::TForm* main = vcl::Application().MainForm();
  return main ? main->Handle() : nullptr;
}

bool ApplicationMinimized() {
  HWND window = ApplicationWindow();
  return window && IsIconic(window);
}

// Sent to every top-level window when the taskbar is created again, after Explorer restarted.
UINT TaskbarCreatedMessage() {
  static const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
  return message;
}

}  // namespace

// The hidden window the shell sends the icon's notifications to. It is a hidden top-level
// window, not a message-only one, because only top-level windows hear "TaskbarCreated".
class TSystray::Window : public vcl::TWindow {
 public:
  explicit Window(TSystray& tray) : tray_(tray) {
    CreateWindowOfClass("TSystrayWindow", WS_POPUP, WS_EX_TOOLWINDOW, "", 0, 0, 0, 0, nullptr, nullptr);
  }

 protected:
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    return tray_.WndProc(msg, wParam, lParam) ? 0 : DefaultProc(msg, wParam, lParam);
  }

 private:
  TSystray& tray_;
};

// The application's OnMinimize or OnRestore while this component is hooked there; a type of
// its own, so that the destructor can tell its own hook from someone else's.
struct TSystray::ApplicationHook {
  TSystray* tray;
  void (TSystray::*handler)();
  void operator()() const { (tray->*handler)(); }
};

TSystray::TSystray(TrayShell& shell) : shell_(shell) {
  OnDblClick = [this] { DefaultOnDblClickEvent(); };
  OnRightClick = [this] { DefaultOnRightClickEvent(); };
  messageWindow_ = std::make_unique<Window>(*this);
  vcl::Application().OnMinimize = ApplicationHook{this, &TSystray::Minimize};
  vcl::Application().OnRestore = ApplicationHook{this, &TSystray::Restore};
}

TSystray::~TSystray() {
  vcl::TApplication& application = vcl::Application();
  for (auto* notification : {&application.OnMinimize, &application.OnRestore}) {
    const auto* hook = notification->target<ApplicationHook>();
    if (hook && hook->tray == this) *notification = nullptr;
  }
  if (iconShown_) DestroyIcon();
  messageWindow_.reset();
}

HWND TSystray::MessageWindow() const {
  return messageWindow_ ? messageWindow_->Handle() : nullptr;
}

void TSystray::SetEnabled(bool value) {
  if (value == enabled_) return;
  enabled_ = value;
  if (!ApplicationMinimized()) return;  // the icon follows the next minimize
  if (value) {
    CreateIcon();
    ShowWindow(ApplicationWindow(), SW_HIDE);
  } else {
    DestroyIcon();
    ShowWindow(ApplicationWindow(), SW_SHOW);
  }
}

void TSystray::SetIcon(HICON value) {
  if (value == icon_.get()) return;
  vcl::UniqueIcon copy;
  if (value) {
    copy.reset(CopyIcon(value));
    if (!copy) throw vcl::Win32Error("TSystray::SetIcon: CopyIcon");
  }
  icon_ = std::move(copy);
  if (enabled_ && iconShown_) UpdateIcon();
}

void TSystray::SetHint(const std::string& value) {
  if (value == hint_) return;
  hint_ = value;
  if (enabled_ && iconShown_) UpdateIcon();
}

void TSystray::SetPopupMenu(vcl::TPopupMenu* value) {
  if (value == popupMenu_) return;
  if (popupMenu_) RemoveFreeNotification(popupMenu_);
  popupMenu_ = value;
  if (popupMenu_) FreeNotification(popupMenu_);
}

void TSystray::Freed(vcl::TComponent* component) {
  if (component == popupMenu_) popupMenu_ = nullptr;
}

void TSystray::Minimize() {
  if (!enabled_ || iconShown_) return;
  CreateIcon();
  ShowWindow(ApplicationWindow(), SW_HIDE);
}

void TSystray::Restore() {
  if (!enabled_ || !iconShown_) return;
  SetForegroundWindow(ApplicationWindow());
  DestroyIcon();
  ShowWindow(ApplicationWindow(), SW_SHOW);
}

void TSystray::DblClick() {
  if (OnDblClick) OnDblClick();
}

void TSystray::LeftClick() {
  if (OnLeftClick) OnLeftClick();
}

void TSystray::RightClick() {
  if (OnRightClick) OnRightClick();
}

void TSystray::DefaultOnDblClickEvent() {
  vcl::Application().Restore();
}

void TSystray::DefaultOnRightClickEvent() {
  if (!popupMenu_) return;
  popupMenu_->PopupComponent = this;
  popupMenu_->Popup(menuAnchor_.x, menuAnchor_.y);
}

bool TSystray::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == TrayCallbackMessage) {
    if (!enabled_) return true;
    // The event is LOWORD(lParam) in both layouts: the older one has the whole lParam for it.
    switch (LOWORD(lParam)) {
      case WM_LBUTTONDOWN:
        LeftClick();
        break;
      case WM_LBUTTONDBLCLK:
        DblClick();
        break;
      case NIN_KEYSELECT:
        // The keyboard's choice of the icon restores, as a double click does. (NIN_SELECT is
        // not one: the shell sends it after every left click too, which LeftClick has had.)
        DblClick();
        break;
      case WM_RBUTTONDOWN:
        // Under version 4 the menu waits for WM_CONTEXTMENU, which follows the button.
        if (!version4_) {
          GetCursorPos(&menuAnchor_);
          RightClick();
        }
        break;
      case WM_CONTEXTMENU:
        if (version4_) {
          // Where the shell anchors it: the cursor, or the icon when asked by key.
          menuAnchor_ = {static_cast<short>(LOWORD(wParam)), static_cast<short>(HIWORD(wParam))};
          RightClick();
        }
        break;
      case NIN_BALLOONUSERCLICK:
        if (OnBalloonClick) OnBalloonClick();
        break;
    }
    return true;
  }
  if (msg == TaskbarCreatedMessage() && iconShown_) {
    // The new taskbar knows nothing of the icon we showed in the old one.
    iconShown_ = false;
    CreateIcon();
    return true;
  }
  return false;
}

bool TSystray::ShowNotification(const std::string& title, const std::string& text) {
  return ShowBalloon(title, text, NIIF_WARNING);
}

bool TSystray::ShowInformation(const std::string& title, const std::string& text) {
  return ShowBalloon(title, text, NIIF_INFO | NIIF_NOSOUND | NIIF_RESPECT_QUIET_TIME);
}

bool TSystray::ShowBalloon(const std::string& title, const std::string& text, DWORD infoFlags) {
  if (!enabled_ || !iconShown_) return false;
  NOTIFYICONDATAW balloon{};
  balloon.cbSize = kBalloonDataSize;
  balloon.hWnd = iconData_.hWnd;
  balloon.uID = iconData_.uID;
  balloon.uFlags = NIF_INFO;
  const std::u16string fittedTitle = FitTrayText(title, kTrayBalloonTitleMaxUnits);
  const std::u16string fittedText = FitTrayText(text, kTrayBalloonTextMaxUnits);
  std::copy(fittedTitle.begin(), fittedTitle.end(), balloon.szInfoTitle);
  std::copy(fittedText.begin(), fittedText.end(), balloon.szInfo);
  balloon.uTimeout = 10000;  // the shell keeps it between its own bounds
  balloon.dwInfoFlags = infoFlags;
  return shell_.NotifyIcon(NIM_MODIFY, balloon);
}

void TSystray::SetTip() {
  const std::u16string tip = TrayTipText(hint_);
  std::fill(std::begin(iconData_.szTip), std::end(iconData_.szTip), L'\0');
  std::copy(tip.begin(), tip.end(), iconData_.szTip);
  iconData_.uFlags |= NIF_TIP | kShowTipFlag;
}

void TSystray::CreateIcon() {
  if (iconShown_) return;
  iconData_ = NOTIFYICONDATAW{};
  iconData_.cbSize = kIconDataSize;
  iconData_.hWnd = MessageWindow();
  iconData_.uID = kIconId;
  iconData_.uFlags = NIF_MESSAGE | NIF_ICON;
  if (!hint_.empty()) SetTip();
  iconData_.uCallbackMessage = TrayCallbackMessage;
  // Loaded afresh for each add: the size the shell wants follows the current DPI.
  programIcon_ = LoadProgramSmallIcon(MessageWindow());
  iconData_.hIcon = GetIconHandle();
  // The shell's answer is not examined: IconShown follows the calls made.
  shell_.NotifyIcon(NIM_ADD, iconData_);
  iconShown_ = true;
  // Every add asks for version 4 again (a new taskbar forgets it). uVersion lies beyond the first
  // layout, in the second. A shell that refuses it speaks the first layout's notifications.
  NOTIFYICONDATAW version{};
  version.cbSize = kBalloonDataSize;
  version.hWnd = iconData_.hWnd;
  version.uID = iconData_.uID;
  version.uVersion = kTrayVersion;
  version4_ = shell_.NotifyIcon(NIM_SETVERSION, version);
}

void TSystray::UpdateIcon() {
  if (!iconShown_) return;
  if (!hint_.empty())
    SetTip();
  else
    iconData_.uFlags &= ~(NIF_TIP | kShowTipFlag);
  iconData_.hIcon = GetIconHandle();
  shell_.NotifyIcon(NIM_MODIFY, iconData_);
}

void TSystray::DestroyIcon() {
  if (!iconShown_) return;
  shell_.NotifyIcon(NIM_DELETE, iconData_);
  iconShown_ = false;
}

HICON TSystray::GetIconHandle() {
  if (icon_) return icon_.get();
  if (!programIcon_) programIcon_ = LoadProgramSmallIcon(MessageWindow());
  return programIcon_.get();
}
