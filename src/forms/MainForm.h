#pragma once

#include <functional>
#include <string>

#include "base/Bitmap.h"
#include "capture/CaptureSettings.h"
#include "components/Systray.h"
#include "forms/CaptureHost.h"
#include "forms/CaptureTriggers.h"
#include "forms/ImgViewerForm.h"
#include "forms/LastSnapPage.h"
#include "forms/PageHost.h"
#include "forms/SettingsPage.h"
#include "forms/SnapsPage.h"
#include "forms/TakenAtStatus.h"
#include "position/AirportTable.h"
#include "util/ExplorerWindow.h"
#include "vcl/Control.h"
#include "vcl/Form.h"
#include "vcl/PageControl.h"
#include "vcl/PopupMenu.h"
#include "vcl/StatusBar.h"
#include "vcl/WorkerNotice.h"

// The main window: the "Last snap", "Settings" and "All snaps" pages, the status bar, the tray
// icon and its menu. It decides how the program hides and ends, and wires the pages together.
// The controls of the "Settings" page are the settings: the capture reads them when it runs,
// through the CaptureHost this window is to the clipboard window.
class TScreenGlimpso;

class TMain : public vcl::TForm, public CaptureHost {
 public:
  // Looks for another running instance, given this window, and tells the user about it:
  // true when one was found.
  using InstanceGuard =
      std::function<bool(HWND ownWindow, const std::string& className, const std::string& titlePrefix)>;

  explicit TMain(const InstanceGuard& anotherInstanceRunning);
  ~TMain() override;

  // True when another instance was already running: this one quits without loading settings.
  bool AnotherInstanceRunning() const { return anotherInstance_; }

  // The windows this one shows files in and names airports from, once they exist: they are made
  // after this one, and end before it, after the message loop.
  void UseViewer(TImgViewer& viewer) { viewer_ = &viewer; }
  void UseAirports(const AirportTable& airports) { snapsPage_.UseAirports(airports); }
  // The clipboard window, whose waiting pictures an ending must not drop; none once it is gone.
  void UseCaptures(TScreenGlimpso* captures) { captures_ = captures; }

  // The capture's host: the settings as they stand now, the folder in FolderEdit made sure of
  // (offering to create it), a saved capture shown on "Last snap" (and the "All snaps" list to
  // be read again), and a picture that could not be had told in the status bar and, while in
  // the tray, in a balloon at the icon.
  CaptureSettings CurrentCaptureSettings() const override { return settingsPage_.CurrentCaptureSettings(); }
  bool EnsureFolderExists() override { return settingsPage_.EnsureFolderExists(); }
  void SnapSaved(const std::string& fileName, vcl::TBitmap& thumbnail,
                 const std::string& positionLine) override;
  void ReportMissedCapture(const std::string& reason) override;

  // The capture key or the capture button was pressed: a capture straight from the screen.
  vcl::TNotifyEvent OnCaptureRequest;

  // Writes the settings to the registry (at the end, and when Windows ends the session).
  void SaveSettings();

 protected:
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void Resized() override;

 private:
  // WM_ENDSESSION that ends the session; closeApp: ENDSESSION_CLOSEAPP, the program is to end.
  void EndForTheSession(bool closeApp);
  void LoadSettings();
  void WireEvents();

  void FormClose(vcl::TCloseAction& action);
  void FormKeyDown(WORD& key, vcl::TShiftState shift);
  void FolderEditChange();
  void OverlayEditChange();
  void ExitButtonClick();
  void OkButtonClick();
  void SystrayLeftClick();
  void OpenPopupItemClick();
  void SettingsPopupItemClick();
  void UnloadPopupItemClick();
  void OpenFolderPopupItemClick();
  // Explorer on the snapshot folder, with the file selected when there is one.
  void OpenSnapshotFolder(const std::string& file);
  // The tray tip: the hint given, or what stands in the way of the capture key.
  void SetTrayHint(const std::string& hint);
  // After a capture was saved: a word from the tray icon, when the user wants one and no
  // full-screen program runs; a click on it shows the file in its folder.
  void NotifyCaptureSaved(const std::string& fileName, const std::string& positionLine);
  // Writes the settings and puts the program into the tray.
  void MinimizeToTray();
  void ShowActualSize(const std::string& path);
  // Pictures taken that wait to be saved.
  int UnsavedPictures() const;
  // Before the user's own ending: true when no picture waits, or the user chose to lose them.
  bool MayLoseUnsavedPictures();

  vcl::TStatusBar Status{Handle()};
  vcl::TPageControl Pages{{Handle(), 0, 0, 0, 0}};
  TakenAtStatus takenAt_{Status};
  PageHost host_{*this, Status, [this](const std::string& path) { ShowActualSize(path); }, &takenAt_};
  LastSnapPage lastSnapPage_{Pages.AddPage("Last snap"), host_};
  SettingsPage settingsPage_{Pages.AddPage("Settings"), host_};
  SnapsPage snapsPage_{Pages.AddPage("All snaps"), host_,
                       [this] { return settingsPage_.CurrentSnapFolderSettings(); }};
  TImgViewer* viewer_ = nullptr;
  TScreenGlimpso* captures_ = nullptr;
  CaptureTriggers triggers_{settingsPage_, host_};

  // The tray icon and its menu.
  vcl::TPopupMenu Popup;
  TSystray Systray;

  std::string trayHint_;
  std::string noticeFile_;  // the file the latest balloon names; empty for a warning
  vcl::TWorkerNotice explorerNotice_;
  ExplorerWindow explorer_{explorerNotice_.Poster(),
                           [this](const std::string& text) { Status.SetPanelText(text); }};

  bool Unloading = false;
  bool anotherInstance_ = false;
  bool settingsLoaded_ = false;
};

extern TMain* Main;
