#include "forms/MainForm.h"

#include <windows.h>

#include "capture/Monitors.h"
#include "capture/ScreenGrab.h"
#include "forms/RecoveredPictures.h"
#include "forms/ScreenGlimpsoForm.h"
#include "forms/UnloadRequest.h"
#include "imaging/BackgroundDecode.h"
#include "imaging/WorkerPool.h"
#include "util/SystemSettings.h"
#include "vcl/Application.h"

TMain* Main = nullptr;

namespace {

constexpr UINT WM_GLIMPSO_OFFER_RECOVERED = WM_APP + 10;

}  // namespace

TMain::TMain(const InstanceGuard& anotherInstanceRunning)
    : vcl::TForm({.className = "TMain",
                  .caption = "ScreenGlimpso",
                  .clientWidth = 609,
                  .clientHeight = 529,
                  .keyPreview = true}) {
  Popup.Add("&Open", [this] { OpenPopupItemClick(); });
  Popup.Add("&Settings", [this] { SettingsPopupItemClick(); });
  Popup.Add("&Unload", [this] { UnloadPopupItemClick(); });
  Systray.SetPopupMenu(&Popup);
  Systray.SetHint("ScreenGlimpso");
  Pages.SetActivePage(settingsPage_.SettingsSheet);
  WireEvents();
  Resized();

  Unloading = false;
  SnapListCurrent = false;
  if (anotherInstanceRunning && anotherInstanceRunning(Handle(), "TMain", "Glimpso")) {
    anotherInstance_ = true;
    PostQuitMessage(0);
    return;
  }
  LoadSettings();
  Resized();
  Pages.SetActivePage(lastSnapPage_.MainSheet);
  Systray.SetEnabled(true);
  // Asked once the program runs, not while it starts.
  PostMessageW(Handle(), WM_GLIMPSO_OFFER_RECOVERED, 0, 0);
}

TMain::~TMain() {
  if (settingsLoaded_) SaveSettings();
  if (Main == this) Main = nullptr;
}

// The events of the window, and those of the pages' controls that reach beyond their page; each
// page wires the rest itself.
void TMain::WireEvents() {
  OnClose = [this](vcl::TCloseAction& action) { FormClose(action); };
  OnKeyDown = [this](WORD& key, vcl::TShiftState shift) { FormKeyDown(key, shift); };
  settingsPage_.FolderEdit.OnChange = [this] { FolderEditChange(); };
  settingsPage_.OverlayEdit.OnChange = [this] { OverlayEditChange(); };
  settingsPage_.ExitButton.OnClick = [this] { ExitButtonClick(); };
  settingsPage_.OkButton.OnClick = [this] { OkButtonClick(); };
  Systray.OnLeftClick = [this] { SystrayLeftClick(); };
}

void TMain::LoadSettings() {
  settingsPage_.LoadSettings();
  SetCaption("Glimpso " + settingsPage_.OverlayEdit.Text());
  Systray.SetHint(settingsPage_.ClickShotCheck.Checked() ? "Glimpso - Click to make screenshot" : Caption());
  if (SystemSettings::PrintScreenOpensCaptureTool()) lastSnapPage_.ShowCaptureToolNotice();
  settingsLoaded_ = true;
}

void TMain::SaveSettings() {
  settingsPage_.SaveSettings();
}

LRESULT TMain::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Windows may end the process after this without running any destructor.
  if (msg == WM_ENDSESSION && wParam && settingsLoaded_) SaveSettings();
  if (msg == WM_ENDSESSION && wParam) {
    if (ScreenGlimpso) ScreenGlimpso->SaveUnsavedForTheSessionsEnd();
    EndBackgroundDecodes();
    EndCodingWorkers();
  }
  // The installer and the uninstaller end a running Glimpso this way before they touch its files.
  if (msg != 0 && msg == UnloadRequestMessage() && settingsLoaded_) {
    if (UnsavedPictures() > 0 || vcl::Application().OpenMessageBoxes() > 0) return kUnloadRequestDeclined;
    ExitButtonClick();
    return kUnloadRequestAccepted;
  }
  // While a message box runs its own loop, no key is previewed: Alt+F4 arrives only as the close
  // command its default handling makes, told from the close box by the F4 key held.
  if (msg == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE && GetKeyState(VK_F4) < 0) {
    WORD key = VK_F4;
    FormKeyDown(key, {.alt = true});
    return 0;
  }
  if (msg == WM_GLIMPSO_OFFER_RECOVERED) {
    OfferRecoveredPictures(CurrentCaptureSettings().folder, [this] { return EnsureFolderExists(); });
    return 0;
  }
  // A monitor plugged in or out, a laptop docked: the list follows, keeping the chosen monitor.
  if (msg == WM_DISPLAYCHANGE && settingsLoaded_)
    settingsPage_.FillMonitorList(Monitors::RereadMonitors(settingsPage_.MonitorCombo.ItemIndex()));
  return vcl::TForm::WndProc(msg, wParam, lParam);
}

void TMain::DpiChanged(int oldDpi) {
  snapsPage_.DpiChanged(oldDpi, Dpi());
}

void TMain::Resized() {
  Status.Resize();
  RECT status;
  GetWindowRect(Status.Handle(), &status);
  Pages.FillParent(status.bottom - status.top);
  lastSnapPage_.Layout();
}

void TMain::ShowCapture(const std::string& fileName, vcl::TBitmap& thumbnail) {
  SnapListCurrent = false;
  lastSnapPage_.ShowCapture(fileName, thumbnail);
  // What happened last: an earlier "not saved" no longer stands.
  Status.SetPanelText("Screenshot saved: " + fileName);
}

void TMain::ReportMissedCapture(const std::string& reason) {
  Status.SetPanelText("Screenshot not saved: " + reason);
  Systray.ShowNotification("Screenshot not saved", reason);
}

void TMain::MinimizeToTray() {
  // What the user confirmed survives a later kill or crash.
  if (settingsLoaded_) SaveSettings();
  vcl::Application().Minimize();
}

void TMain::FormClose(vcl::TCloseAction& action) {
  if (!Unloading) {
    action = vcl::TCloseAction::caNone;
    MinimizeToTray();
  }
}

void TMain::FormKeyDown(WORD& key, vcl::TShiftState shift) {
  if (key == VK_F4 && shift.alt) {
    key = 0;
    if (!MayLoseUnsavedPictures()) return;
    Unloading = true;
    Close();
  } else if (key == VK_ESCAPE) {
    key = 0;
    MinimizeToTray();
  }
}

// The list of "All snaps" is read again from the new folder when that page is next shown.
void TMain::FolderEditChange() {
  SnapListCurrent = false;
}

void TMain::OverlayEditChange() {
  SetCaption("Glimpso " + settingsPage_.OverlayEdit.Text());
  Systray.SetHint(Caption());
}

void TMain::ExitButtonClick() {
  if (!MayLoseUnsavedPictures()) return;
  Unloading = true;
  Close();
}

int TMain::UnsavedPictures() const {
  return ScreenGlimpso ? ScreenGlimpso->UnsavedPictures() : 0;
}

bool TMain::MayLoseUnsavedPictures() {
  const int unsaved = UnsavedPictures();
  if (unsaved == 0) return true;
  return vcl::Application().ShowMessageBox(UnsavedPicturesQuestion(unsaved),
                                           MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2, nullptr,
                                           "Unload Glimpso?") == IDYES;
}

void TMain::OkButtonClick() {
  MinimizeToTray();
}

void TMain::SystrayLeftClick() {
  if (!settingsPage_.ClickShotCheck.Checked()) {
    vcl::Application().Restore();
  } else if (SystemSettings::PrintScreenOpensCaptureTool()) {
    // The key would open the system's capture tool: put the screen on the clipboard ourselves.
    PutScreenOnClipboard(Handle());
  } else {
    keybd_event(VK_SNAPSHOT, 0, 0, 0);
  }
}

void TMain::OpenPopupItemClick() {
  vcl::Application().Restore();
}

void TMain::SettingsPopupItemClick() {
  vcl::Application().Restore();
  Pages.SetActivePage(settingsPage_.SettingsSheet);
}

void TMain::UnloadPopupItemClick() {
  ExitButtonClick();
}
