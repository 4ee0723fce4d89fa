#pragma once

#include <functional>
#include <string>

#include "base/Bitmap.h"
#include "capture/CaptureSettings.h"
#include "components/Systray.h"
#include "forms/LastSnapPage.h"
#include "forms/PageHost.h"
#include "forms/SettingsPage.h"
#include "forms/SnapsPage.h"
#include "vcl/Control.h"
#include "vcl/Form.h"
#include "vcl/PageControl.h"
#include "vcl/PopupMenu.h"
#include "vcl/StatusBar.h"

// The main window: the "Last snap", "Settings" and "All snaps" pages, the status bar, the tray
// icon and its menu. It decides how the program hides and ends, and wires the pages together.
// The controls of the "Settings" page are the settings: the capture reads them when it runs.
class TMain : public vcl::TForm {
 public:
  // Looks for another running instance, given this window, and tells the user about it:
  // true when one was found.
  using InstanceGuard =
      std::function<bool(HWND ownWindow, const std::string& className, const std::string& titlePrefix)>;

  explicit TMain(const InstanceGuard& anotherInstanceRunning);
  ~TMain() override;

  // True when another instance was already running: this one quits without loading settings.
  bool AnotherInstanceRunning() const { return anotherInstance_; }

  // The settings a capture uses, as they stand now.
  CaptureSettings CurrentCaptureSettings() const { return settingsPage_.CurrentCaptureSettings(); }
  // Shows a finished capture on the "Last snap" page and in the status bar. thumbnail gets the
  // previous picture back.
  void ShowCapture(const std::string& fileName, vcl::TBitmap& thumbnail);

  // Tells that a picture offered on the clipboard could not be had, and why: in the status bar
  // and, while in the tray, in a balloon at the icon.
  void ReportMissedCapture(const std::string& reason);

  // Makes sure the folder in FolderEdit exists, offering to create it.
  bool EnsureFolderExists() { return settingsPage_.EnsureFolderExists(); }
  // Writes the settings to the registry (at the end, and when Windows ends the session).
  void SaveSettings();

  // Whether the list of the "All snaps" page matches the folder.
  bool SnapListCurrent = false;

 protected:
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void Resized() override;
  void DpiChanged(int oldDpi) override;

 private:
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
  // Writes the settings and puts the program into the tray.
  void MinimizeToTray();
  // Pictures taken that wait to be saved.
  int UnsavedPictures() const;
  // Before the user's own ending: true when no picture waits, or the user chose to lose them.
  bool MayLoseUnsavedPictures();

  vcl::TStatusBar Status{Handle()};
  vcl::TPageControl Pages{{Handle(), 0, 0, 0, 0}};
  PageHost host_{*this, Status};
  LastSnapPage lastSnapPage_{Pages.AddPage("Last snap"), host_};
  SettingsPage settingsPage_{Pages.AddPage("Settings"), host_};
  SnapsPage snapsPage_{Pages.AddPage("All snaps"), host_, settingsPage_, SnapListCurrent};

  // The tray icon and its menu.
  vcl::TPopupMenu Popup;
  TSystray Systray;

  bool Unloading = false;
  bool anotherInstance_ = false;
  bool settingsLoaded_ = false;
};

extern TMain* Main;
