#include "forms/SettingsPage.h"

#include <cstring>

#include "base/Exception.h"
#include "capture/MonitorGeometry.h"
#include "capture/Monitors.h"
#include "components/BrowseForFolderDialog.h"
#include "components/FontDialog.h"
#include "settings/SettingsStore.h"
#include "util/Files.h"
#include "util/Folders.h"
#include "util/SnapFolder.h"
#include "util/SystemSettings.h"
#include "vcl/Application.h"

namespace {

// Lets the user choose a text style; Cancel keeps it.
void ChooseTextStyle(HWND owner, TextStyle& style) {
  TFontDialog dialog;
  dialog.Face = style.face;
  dialog.Points = style.points;
  dialog.Colour = style.colour;
  if (dialog.Execute(owner)) style = {dialog.Face, dialog.Points, dialog.Colour};
}

// The check boxes that are settings, each with its member.
struct CheckBoxSetting {
  vcl::TCheckBox SettingsPage::*check;
  bool Settings::*member;
};
constexpr CheckBoxSetting kCheckBoxSettings[] = {
    {&SettingsPage::ClickShotCheck, &Settings::clickShot},
    {&SettingsPage::SoundsCheck, &Settings::sounds},
    {&SettingsPage::SaveHalfSizeCheck, &Settings::halfSize},
    {&SettingsPage::FsimEnableCheck, &Settings::simulatorLine},
    {&SettingsPage::FsimLatLonCheck, &Settings::latLon},
    {&SettingsPage::GeotagCheck, &Settings::geotag},
    {&SettingsPage::NotifyCheck, &Settings::notify},
    {&SettingsPage::TrackCheck, &Settings::recordTrack},
};

}  // namespace

SettingsPage::SettingsPage(vcl::TTabSheet& sheet, const PageHost& host) : SettingsSheet(sheet), host_(host) {
  const char kFsimHint[] =
      "Needs FSUIPC in Microsoft Flight Simulator, Prepar3D or FSX, or X-Plane 10 or later (nothing to "
      "install)";
  FsimEnableCheck.SetHint(kFsimHint);
  FsimLatLonCheck.SetHint(kFsimHint);
  SimulatorCombo.SetHint(kFsimHint);
  // In the order of SimulatorChoice.
  SimulatorCombo.Add("Automatic (FSUIPC first, then X-Plane)");
  SimulatorCombo.Add("FSUIPC (Microsoft Flight Simulator, Prepar3D, FSX)");
  SimulatorCombo.Add("X-Plane");
  SimulatorCombo.SetItemIndex(0);
  GeotagCheck.SetHint(kFsimHint);
  TrackCheck.SetHint(
      "Writes where the aircraft flew, once a second, to a track file a day in the screenshot folder");
  MonitorCombo.Add("Entire desktop");
  MonitorCombo.SetItemIndex(0);

  FolderEdit.OnKeyPress = [this](char& key) { FolderEditKeyPress(key); };
  PrefixEdit.OnKeyPress = [this](char& key) { PrefixEditKeyPress(key); };
  JpgQualityBar.OnChange = [this] { JpgQualityBarChange(); };
  SettingsSheet.OnShow = [this] { SettingsSheetShow(); };
  ChooseButton.OnClick = [this] { ChooseButtonClick(); };
  StartupCheck.OnClick = [this] { StartupCheckClick(); };
  OverlayFontButton.OnClick = [this] { OverlayFontButtonClick(); };
  LocationFontButton.OnClick = [this] { LocationFontButtonClick(); };
}

void SettingsPage::ShowSettings(const Settings& settings) {
  settings_ = settings;
  JpgQualityBar.SetPosition(settings.jpgQuality);
  JpgQualityLab.SetText(std::to_string(JpgQualityBar.Position()));
  for (const CheckBoxSetting& setting : kCheckBoxSettings)
    (this->*setting.check).SetChecked(settings.*setting.member);
  OverlayEdit.SetText(settings.overlay);
  SimulatorCombo.SetItemIndex(static_cast<int>(settings.simulator.choice));
  FolderEdit.SetText(settings.folder);
  PrefixEdit.SetText(settings.prefix);
  FillMonitorList(settings.monitor);
  OverlayTopEdit.SetText(std::to_string(settings.overlayTop));
  // Not a value of the settings' key: the Run value itself tells.
  StartupCheck.SetChecked(SystemSettings::StartsWithWindows());
}

Settings SettingsPage::CurrentSettings() const {
  Settings settings = settings_;
  settings.jpgQuality = JpgQualityBar.Position();
  for (const CheckBoxSetting& setting : kCheckBoxSettings)
    settings.*setting.member = (this->*setting.check).Checked();
  settings.monitor = MonitorCombo.ItemIndex();
  settings.overlay = OverlayEdit.Text();
  settings.simulator.choice = CurrentSimulatorChoice();
  settings.folder = FolderEdit.Text();
  settings.prefix = PrefixEdit.Text();
  settings.overlayTop = ParseOverlayTop(OverlayTopEdit.Text()).value_or(kDefaultOverlayTop);
  return settings;
}

CaptureSettings SettingsPage::CurrentCaptureSettings() const {
  return CaptureSettingsFrom(CurrentSettings(), ProgramFolder());
}

SimulatorChoice SettingsPage::CurrentSimulatorChoice() const {
  switch (SimulatorCombo.ItemIndex()) {
    case 1:
      return SimulatorChoice::Fsuipc;
    case 2:
      return SimulatorChoice::XPlane;
    default:
      return SimulatorChoice::Automatic;
  }
}

std::string SettingsPage::SnapFolder() const {
  return AbsoluteFolder(FolderEdit.Text(), ProgramFolder());
}

SnapFolderSettings SettingsPage::CurrentSnapFolderSettings() const {
  return {SnapFolder(), PrefixEdit.Text(), FsimLatLonCheck.Checked()};
}

bool SettingsPage::EnsureFolderExists() {
  const SnapFolderSettings snaps = CurrentSnapFolderSettings();
  const std::string& folder = snaps.folder;
  if (snaps.PathsTooLong()) throw vcl::Exception(FolderPathsTooLongText(folder));
  if (DirectoryExists(folder)) return true;
  const std::string text = "The folder\r\n\r\n" + folder + "\r\n\r\ndoes not exist. Create this folder?";
  if (vcl::Application().ShowMessageBox(text, MB_YESNO, host_.Owner(), "Create folder?") != IDYES)
    return false;
  // A folder that cannot be made raises its reason, which the caller's error box shows once.
  ForceDirectories(folder);
  return true;
}

void SettingsPage::FillMonitorList(int storedIndex) {
  MonitorCombo.Clear();
  const std::vector<std::string> items = Monitors::MonitorComboItems();
  for (const std::string& item : items) MonitorCombo.Add(item);
  MonitorCombo.SetItemIndex(Monitors::SelectedItem(storedIndex, static_cast<int>(items.size())));
}

void SettingsPage::FolderEditKeyPress(char& key) {
  if (key == '\r') {
    EnsureFolderExists();
    key = 0;
  }
}

void SettingsPage::PrefixEditKeyPress(char& key) {
  if (key != 0 && std::strchr("\\/:*?\"<>|", key)) {
    MessageBeep(0);
    key = 0;
  }
}

void SettingsPage::JpgQualityBarChange() {
  JpgQualityLab.SetText(std::to_string(JpgQualityBar.Position()));
}

void SettingsPage::SettingsSheetShow() {
  host_.SetStatus("");
}

void SettingsPage::ChooseButtonClick() {
  TBrowseForFolderDialog chooser;
  chooser.Folder = SnapFolder();
  if (chooser.Execute()) FolderEdit.SetText(chooser.Folder);
}

void SettingsPage::OverlayFontButtonClick() {
  ChooseTextStyle(host_.Owner(), settings_.overlayStyle);
}

void SettingsPage::LocationFontButtonClick() {
  ChooseTextStyle(host_.Owner(), settings_.positionStyle);
}

void SettingsPage::StartupCheckClick() {
  if (!SystemSettings::SetStartWithWindows(StartupCheck.Checked()))
    StartupCheck.SetChecked(SystemSettings::StartsWithWindows());
}
