#include "forms/MainForm.h"

#include <windows.h>

#include <chrono>

#include <shellapi.h>
#include "background/BackgroundWorks.h"
#include "background/WorkerPool.h"

#include "capture/CaptureNotice.h"
#include "capture/Monitors.h"
#include "capture/ScreenGrab.h"
#include "forms/RecoveredPictures.h"
#include "forms/ScreenGlimpsoForm.h"
#include "forms/UnloadAnswer.h"
#include "forms/UnloadRequest.h"
#include "settings/SettingsStore.h"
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
                  .clientHeight = 605,
                  .keyPreview = true}) {
  Popup.Add("&Open", [this] { OpenPopupItemClick(); });
  Popup.Add("&Settings", [this] { SettingsPopupItemClick(); });
  Popup.Add("Open snapshot folder", [this] { OpenFolderPopupItemClick(); });
  Popup.Add("&Unload", [this] { UnloadPopupItemClick(); });
  Systray.SetPopupMenu(&Popup);
  Systray.SetHint("ScreenGlimpso");
  Pages.SetActivePage(settingsPage_.SettingsSheet);
  WireEvents();
  Resized();

  Unloading = false;
  if (anotherInstanceRunning && anotherInstanceRunning(Handle(), "TMain", "Glimpso")) {
    anotherInstance_ = true;
    PostQuitMessage(0);
    return;
  }
  LoadSettings();
  Resized();
  Pages.SetActivePage(lastSnapPage_.MainSheet);
  // The page's own line must not hide that the capture key does not work.
  if (!triggers_.Problem().empty()) Status.SetPanelText(triggers_.Problem());
  Systray.SetEnabled(true);
  // Asked once the program runs, not while it starts.
  PostMessageW(Handle(), WM_GLIMPSO_OFFER_RECOVERED, 0, 0);
}

TMain::~TMain() {
  snapsPage_.FinishDelete();  // while this window still answers its shell dialogs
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
  Systray.OnBalloonClick = [this] {
    if (!noticeFile_.empty()) OpenSnapshotFolder(noticeFile_);
  };
  triggers_.OnCapture = [this] {
    if (OnCaptureRequest) OnCaptureRequest();
  };
  triggers_.OnProblemChange = [this] { SetTrayHint(trayHint_); };
  explorerNotice_.OnNotice = [this] { explorer_.DeliverFailure(); };
}

void TMain::LoadSettings() {
  const Settings stored = LoadStoredSettings();
  settingsPage_.ShowSettings(stored);
  SetCaption("Glimpso " + settingsPage_.OverlayEdit.Text());
  SetTrayHint(settingsPage_.ClickShotCheck.Checked() ? "Glimpso - Click to make screenshot" : Caption());
  triggers_.ShowSettings(stored);
  if (SystemSettings::PrintScreenOpensCaptureTool()) lastSnapPage_.ShowCaptureToolNotice();
  settingsLoaded_ = true;
}

void TMain::SaveSettings() {
  Settings settings = settingsPage_.CurrentSettings();
  triggers_.TakeSettings(settings);
  StoreSettings(settings);
}

LRESULT TMain::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Windows may end the process after this without running any destructor.
  if (msg == WM_ENDSESSION && wParam && settingsLoaded_) SaveSettings();
  if (msg == WM_ENDSESSION && wParam) {
    // What waits is saved first: the coding threads end after it.
    if (captures_) captures_->SaveUnsavedForTheSessionsEnd();
    EndForTheSession((lParam & ENDSESSION_CLOSEAPP) != 0);
  }
  // The installer and the uninstaller end a running Glimpso this way before they touch its files.
  if (msg != 0 && msg == UnloadRequestMessage() && settingsLoaded_) {
    const int openQuestions =
        vcl::Application().OpenMessageBoxes() + (snapsPage_.AskingWhereToSaveMap() ? 1 : 0);
    if (!TakesUnloadRequest({UnsavedPictures(), openQuestions, snapsPage_.Deleting()}))
      return kUnloadRequestDeclined;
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

void TMain::EndForTheSession(bool closeApp) {
  // The session waits for no one: a map being written to an unreachable share is left to its
  // thread, which the process's end stops (its temporary file is removed at the next start).
  constexpr auto kWorkersBound = std::chrono::milliseconds(500);
  // The save dialog is closed first: its close waits for this thread to answer, which the
  // workers' end does not do.
  snapsPage_.EndSaveMap(kWorkersBound);
  const bool workersEnded = ProgramWorks().End(kWorkersBound);
  if (workersEnded) EndCodingWorkers();
  // The Restart Manager asks the program to go; an ordinary session's end ends it after this.
  if (!closeApp) return;
  if (!workersEnded) ExitProcess(0);  // the windows' destructors would wait for the thread
  Systray.SetEnabled(false);          // the icon goes with the window
  PostQuitMessage(0);
}

void TMain::Resized() {
  Status.Resize();
  RECT status;
  GetWindowRect(Status.Handle(), &status);
  Pages.FillParent(status.bottom - status.top);
  lastSnapPage_.Layout(Dpi());
  snapsPage_.Layout(Dpi());
}

void TMain::SnapSaved(const std::string& fileName, vcl::TBitmap& thumbnail, const std::string& positionLine) {
  snapsPage_.SnapSaved(fileName);
  lastSnapPage_.ShowCapture(fileName, thumbnail);
  // What happened last: an earlier "not saved" no longer stands.
  Status.SetPanelText("Screenshot saved: " + fileName);
  NotifyCaptureSaved(fileName, positionLine);
}

void TMain::ShowActualSize(const std::string& path) {
  if (viewer_) viewer_->ShowFile(path, Handle());
}

void TMain::ReportMissedCapture(const std::string& reason) {
  Status.SetPanelText("Screenshot not saved: " + reason);
  noticeFile_.clear();
  Systray.ShowNotification("Screenshot not saved", reason);
}

void TMain::NotifyCaptureSaved(const std::string& fileName, const std::string& positionLine) {
  if (!settingsPage_.NotifyCheck.Checked()) return;
  QUERY_USER_NOTIFICATION_STATE state{};
  const bool known = SUCCEEDED(SHQueryUserNotificationState(&state));
  if (!NoticeWanted(static_cast<int>(state), known)) return;
  noticeFile_ = fileName;
  Systray.ShowInformation("Glimpso", CaptureNoticeText(fileName, positionLine));
}

void TMain::OpenFolderPopupItemClick() {
  OpenSnapshotFolder(lastSnapPage_.SavedFile());
}

void TMain::OpenSnapshotFolder(const std::string& file) {
  if (!explorer_.Open(settingsPage_.SnapFolder(), file))
    Status.SetPanelText("Open snapshot folder: Explorer is still busy with the last one");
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
  if (Pages.SwitchPageByKey(key, shift.ctrl, shift.shift, shift.alt)) {
    key = 0;
  } else if (key == VK_F4 && shift.alt) {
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
  snapsPage_.FolderChanged();
}

void TMain::OverlayEditChange() {
  SetCaption("Glimpso " + settingsPage_.OverlayEdit.Text());
  SetTrayHint(Caption());
}

void TMain::SetTrayHint(const std::string& hint) {
  trayHint_ = hint;
  Systray.SetHint(triggers_.Problem().empty() ? hint : triggers_.Problem());
}

void TMain::ExitButtonClick() {
  if (!MayLoseUnsavedPictures()) return;
  Unloading = true;
  Close();
}

int TMain::UnsavedPictures() const {
  return captures_ ? captures_->UnsavedPictures() : 0;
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
