#pragma once

#include <string>

#include "capture/CaptureSettings.h"
#include "forms/PageHost.h"
#include "forms/SnapFolderSettings.h"
#include "settings/Settings.h"
#include "simulator/SimulatorSettings.h"
#include "vcl/Control.h"
#include "vcl/HotKeyEdit.h"
#include "vcl/PageControl.h"

// The "Settings" page. Its controls are the settings: it shows a settings value in them and
// reads one back, as they stand at the moment it is asked.
class SettingsPage {
 public:
  SettingsPage(vcl::TTabSheet& sheet, const PageHost& host);

  void ShowSettings(const Settings& settings);
  Settings CurrentSettings() const;
  // The settings a capture uses, as they stand now.
  CaptureSettings CurrentCaptureSettings() const;
  // Makes sure the folder in FolderEdit exists, offering to create it.
  bool EnsureFolderExists();
  // The folder of the settings as a full path: a relative text is taken against the program's folder.
  std::string SnapFolder() const;
  // What the "All snaps" page takes of the settings.
  SnapFolderSettings CurrentSnapFolderSettings() const;
  // Fills the monitor list anew, choosing the entry of the given index when it is still there.
  void FillMonitorList(int storedIndex);

  // In tab order from top to bottom.
  vcl::TTabSheet& SettingsSheet;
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
  vcl::TCheckBox TrackCheck{SettingsSheet.At(32, 310, 540, 22), "Record the flight's track"};
  vcl::TLabel OverlayLab{SettingsSheet.At(12, 343, 235, 20), "Overlay text:"};
  vcl::TEdit OverlayEdit{SettingsSheet.At(250, 340, 230, 24)};
  vcl::TButton OverlayFontButton{SettingsSheet.At(488, 339, 82, 26), "Font..."};
  vcl::TLabel OverlayTopLab{SettingsSheet.At(12, 373, 340, 20),
                            "Overlay text spacing from top of screenshot:"};
  vcl::TEdit OverlayTopEdit{SettingsSheet.At(355, 370, 50, 24), ES_AUTOHSCROLL | ES_NUMBER};
  vcl::TLabel OverlayTopPixelsLab{SettingsSheet.At(413, 373, 60, 20), "pixels"};
  vcl::TCheckBox StartupCheck{SettingsSheet.At(12, 402, 560, 22), "Start Glimpso with Windows"};
  // The capture key, the capture button and the word after each shot (CaptureTriggers.h keeps
  // the key and the button; these only show them).
  vcl::TLabel CaptureKeyLab{SettingsSheet.At(12, 437, 145, 20), "Capture key"};
  vcl::THotKeyEdit CaptureKeyEdit{SettingsSheet.At(160, 434, 175, 24)};
  vcl::TCheckBox NotifyCheck{SettingsSheet.At(350, 435, 220, 22), "Notify after each capture"};
  vcl::TLabel CaptureButtonLab{SettingsSheet.At(12, 471, 145, 20), "Capture button"};
  vcl::TEdit CaptureButtonEdit{SettingsSheet.At(160, 468, 230, 24), ES_AUTOHSCROLL | ES_READONLY};
  vcl::TButton LearnButton{SettingsSheet.At(398, 467, 82, 26), "Learn..."};
  vcl::TButton NoButtonButton{SettingsSheet.At(488, 467, 82, 26), "None"};
  // The main window handles these two: they end the program or put it into the tray.
  vcl::TButton ExitButton{SettingsSheet.At(12, 506, 130, 28), "Unload Glimpso"};
  vcl::TButton OkButton{SettingsSheet.At(480, 506, 90, 28), "&Ok"};

 private:
  SimulatorChoice CurrentSimulatorChoice() const;
  void FolderEditKeyPress(char& key);
  void PrefixEditKeyPress(char& key);
  void JpgQualityBarChange();
  void SettingsSheetShow();
  void ChooseButtonClick();
  void StartupCheckClick();
  void OverlayFontButtonClick();
  void LocationFontButtonClick();

  PageHost host_;
  // The settings as last shown, with those that have no control of their own: the fonts chosen
  // with the "Font..." buttons, and where X-Plane listens.
  Settings settings_;
};
