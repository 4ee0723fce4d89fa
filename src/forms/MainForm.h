#pragma once

#include <functional>
#include <string>

#include "capture/CaptureSettings.h"
#include "components/Systray.h"
#include "forms/SnapMapCommand.h"
#include "imaging/BackgroundDecode.h"
#include "simulator/SimulatorSettings.h"
#include "vcl/Bitmap.h"
#include "vcl/Control.h"
#include "vcl/Form.h"
#include "vcl/Image.h"
#include "vcl/ListBox.h"
#include "vcl/PageControl.h"
#include "vcl/PopupMenu.h"
#include "vcl/Splitter.h"
#include "vcl/Timer.h"
#include "vcl/WorkerNotice.h"

// The main window: the "Last snap", "Settings" and "All snaps" pages and the status bar.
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
  CaptureSettings CurrentCaptureSettings() const;
  // Shows a finished capture on the "Last snap" page. thumbnail gets the previous picture back.
  void ShowCapture(const std::string& fileName, vcl::TBitmap& thumbnail);

  // Tells that a picture offered on the clipboard could not be had, and why: in the status bar
  // and, while in the tray, in a balloon at the icon.
  void ReportMissedCapture(const std::string& reason);

  // Makes sure the folder in FolderEdit exists, offering to create it.
  bool EnsureFolderExists();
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
  void FillMonitorList(int storedIndex);
  SimulatorChoice CurrentSimulatorChoice() const;
  void WireEvents();

  void FormClose(vcl::TCloseAction& action);
  void FormKeyDown(WORD& key, vcl::TShiftState shift);
  void FolderEditKeyPress(char& key);
  void FolderEditChange();
  void PrefixEditKeyPress(char& key);
  void OverlayEditChange();
  void JpgQualityBarChange();
  void MainSheetShow();
  void SettingsSheetShow();
  void ExitButtonClick();
  void OkButtonClick();
  void ChooseButtonClick();
  void SystrayLeftClick();
  void OpenPopupItemClick();
  void SettingsPopupItemClick();
  void UnloadPopupItemClick();
  void StartupCheckClick();
  void OverlayFontButtonClick();
  void LocationFontButtonClick();
  // "All snaps" and the thumbnail on "Last snap"
  void AllSheetShow();
  void AllSheetResize();
  void PreviewListClick();
  void PreviewListDblClick();
  void PreviewListKeyDown(WORD& key);
  void LoadTimTimer();
  void PreviewDecoded();
  void PreviewImgDblClick();
  void ImgClick();
  void ImgDblClick();
  void ShowActualSize(const std::string& path);
  void CopyFileNameToClipboard(const std::string& path);
  void DeleteSelectedSnaps();
  void SaveMapButtonClick();
  void SnapMapEnded(const std::string& status);
  void LayoutAllSheet();
  // The folder of the settings as a full path: a relative text is taken against the program's folder.
  std::string SnapFolder() const;
  // The full path of an item of PreviewList, in the folder as it is set now.
  std::string SnapPath(int item) const;
  // Writes the settings and puts the program into the tray.
  void MinimizeToTray();

  vcl::TStatusBar Status{Handle()};
  vcl::TPageControl Pages{{Handle(), 0, 0, 0, 0}};
  vcl::TTabSheet& MainSheet{Pages.AddPage("Last snap")};
  vcl::TTabSheet& SettingsSheet{Pages.AddPage("Settings")};
  vcl::TTabSheet& AllSheet{Pages.AddPage("All snaps")};

  // "Last snap"
  vcl::TLabel NameLab{MainSheet.At(8, 6, 580, 20), "Last saved:"};
  vcl::TImage Img{MainSheet.At(8, 30, 0, 0), true};
  vcl::TMemo IntroMemo{MainSheet.At(0, 0, 600, 440)};

  // "Settings", in tab order from top to bottom
  vcl::TLabel MonitorLab{SettingsSheet.At(12, 15, 235, 20), "Take screenshots from"};
  vcl::TComboBox MonitorCombo{SettingsSheet.At(250, 12, 320, 24)};
  vcl::TLabel FolderLab{SettingsSheet.At(12, 49, 235, 20), "Save screenshots in folder"};
  vcl::TEdit FolderEdit{SettingsSheet.At(250, 46, 230, 24)};
  vcl::TButton ChooseButton{SettingsSheet.At(488, 45, 82, 26), "Choose..."};
  vcl::TLabel PrefixLab{SettingsSheet.At(12, 83, 235, 20), "Start screenshot filenames with "};
  vcl::TEdit PrefixEdit{SettingsSheet.At(250, 80, 150, 24)};
  vcl::TLabel JpgQualityTitleLab{SettingsSheet.At(12, 117, 235, 20), "Screenshot JPG quality"};
  vcl::TScrollBar JpgQualityBar{SettingsSheet.At(250, 116, 220, 20), 25, 100, 10, 10};
  vcl::TLabel JpgQualityLab{SettingsSheet.At(480, 117, 40, 20), "000"};
  vcl::TCheckBox ClickShotCheck{SettingsSheet.At(12, 150, 560, 22),
                                "Left mouse click on tray icon makes screenshot"};
  vcl::TCheckBox SoundsCheck{SettingsSheet.At(12, 176, 560, 22), "Camera sound when making screenshot"};
  vcl::TCheckBox SaveHalfSizeCheck{SettingsSheet.At(12, 202, 560, 22),
                                   "Save screenshots half size (takes less space)"};
  vcl::TCheckBox FsimEnableCheck{SettingsSheet.At(12, 228, 470, 22),
                                 "Show actual Flight Simulator location on screenshot"};
  vcl::TButton LocationFontButton{SettingsSheet.At(488, 226, 82, 26), "Font..."};
  vcl::TCheckBox FsimLatLonCheck{SettingsSheet.At(32, 254, 220, 22), "Show latitude and longitude"};
  vcl::TCheckBox GeotagCheck{SettingsSheet.At(254, 254, 345, 22),
                             "Write the position into the picture's GPS tags"};
  vcl::TLabel SimulatorLab{SettingsSheet.At(32, 285, 130, 20), "Flight simulator:"};
  vcl::TComboBox SimulatorCombo{SettingsSheet.At(165, 282, 405, 24)};
  vcl::TLabel OverlayLab{SettingsSheet.At(12, 323, 235, 20), "Overlay text:"};
  vcl::TEdit OverlayEdit{SettingsSheet.At(250, 320, 230, 24)};
  vcl::TButton OverlayFontButton{SettingsSheet.At(488, 319, 82, 26), "Font..."};
  vcl::TLabel OverlayTopLab{SettingsSheet.At(12, 357, 340, 20),
                            "Overlay text spacing from top of screenshot:"};
  vcl::TEdit OverlayTopEdit{SettingsSheet.At(355, 354, 50, 24), ES_AUTOHSCROLL | ES_NUMBER};
  vcl::TLabel OverlayTopPixelsLab{SettingsSheet.At(413, 357, 60, 20), "pixels"};
  vcl::TCheckBox StartupCheck{SettingsSheet.At(12, 390, 560, 22), "Start Glimpso with Windows"};
  vcl::TButton ExitButton{SettingsSheet.At(12, 430, 130, 28), "Unload Glimpso"};
  vcl::TButton OkButton{SettingsSheet.At(480, 430, 90, 28), "&Ok"};

  // "All snaps"
  vcl::TListBox PreviewList{AllSheet.At(0, 0, 263, 400), 18};
  vcl::TButton SaveMapButton{AllSheet.At(4, 404, 110, 26), "Save &map..."};
  vcl::TSplitter Splitter1{AllSheet.At(263, 0, 8, 400)};
  vcl::TImage PreviewImg{AllSheet.At(271, 0, 300, 400), false};
  vcl::TTimer LoadTim{100};
  // The preview is decoded off the window thread; its notice brings the picture back.
  vcl::TWorkerNotice PreviewNotice;
  BackgroundDecode previewDecode_{PreviewNotice.Poster()};
  // "Save map...": reads the files off the window thread, then asks where to save.
  SnapMapCommand snapMap_{[this](const std::string& status) { SnapMapEnded(status); }};
  int previewListWidth_ = vcl::Scale(263);  // pixels, as the splitter leaves it

  // "Last snap": shown when PrintScreen opens the system's own capture tool instead.
  vcl::TLabel SnippingLab{MainSheet.At(8, 446, 590, 40), ""};

  // The tray icon and its menu.
  vcl::TPopupMenu Popup;
  TSystray Systray;

  // How the overlay and the simulator line are drawn, as chosen with the "Font..." buttons.
  TextStyle overlayStyle_;
  TextStyle positionStyle_;
  // Where X-Plane listens: from the registry only, for a simulator on another computer.
  XPlaneAddress xplaneAddress_;

  bool Unloading = false;
  bool anotherInstance_ = false;
  bool settingsLoaded_ = false;
};

extern TMain* Main;
