#include "forms/SettingsPage.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "base/Exception.h"
#include "capture/CaptureChecks.h"
#include "capture/MonitorGeometry.h"
#include "capture/Monitors.h"
#include "components/BrowseForFolderDialog.h"
#include "components/FontDialog.h"
#include "util/Files.h"
#include "util/Folders.h"
#include "util/Reg.h"
#include "util/RegCodec.h"
#include "util/SnapFolder.h"
#include "util/SystemSettings.h"
#include "vcl/Application.h"
#include "vcl/WideText.h"

namespace {

std::string ProgramFolder() {
  const std::string path = vcl::ProgramPath();
  return path.substr(0, path.find_last_of('\\') + 1);
}

std::string DefaultPrefix() {
  wchar_t name[MAX_COMPUTERNAME_LENGTH + 1];
  DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
  if (!GetComputerNameW(name, &size) || size == 0) return "Snap";
  return vcl::FromWide(std::wstring_view(name, size));
}

// A text style from the registry: each value that is missing or out of range keeps its default.
TextStyle LoadTextStyle(const std::string& prefix) {
  TextStyle style;
  const std::string face = Reg::GetString(prefix + "FontFace", style.face);
  if (!face.empty() && face.size() < 64) style.face = face;
  const std::int32_t points = Reg::GetInt(prefix + "FontSize", style.points);
  if (points >= 6 && points <= 200) style.points = points;
  const std::int32_t colour = Reg::GetInt(prefix + "FontColor", static_cast<std::int32_t>(style.colour));
  if (colour >= 0 && colour <= 0xFFFFFF) style.colour = static_cast<std::uint32_t>(colour);
  return style;
}

void SaveTextStyle(const std::string& prefix, const TextStyle& style) {
  Reg::SetString(prefix + "FontFace", style.face);
  Reg::SetInt(prefix + "FontSize", style.points);
  Reg::SetInt(prefix + "FontColor", static_cast<std::int32_t>(style.colour));
}

// Lets the user choose a text style; Cancel keeps it.
void ChooseTextStyle(HWND owner, TextStyle& style) {
  TFontDialog dialog;
  dialog.Face = style.face;
  dialog.Points = style.points;
  dialog.Colour = style.colour;
  if (dialog.Execute(owner)) style = {dialog.Face, dialog.Points, dialog.Colour};
}

// The overlay's distance from the top as typed or stored; the default for anything else.
int OverlayTopFrom(const std::string& text) {
  const std::optional<std::int32_t> top = Reg::ParseInt(text);
  return top && *top >= 0 && *top <= 10000 ? *top : kDefaultOverlayTop;
}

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
  TrackCheck.SetChecked(true);
  MonitorCombo.Add("Entire desktop");
  MonitorCombo.SetItemIndex(0);
  JpgQualityBar.SetPosition(90);
  JpgQualityLab.SetText("90");
  SoundsCheck.SetChecked(true);
  OverlayTopEdit.SetText(std::to_string(kDefaultOverlayTop));
  FsimEnableCheck.SetChecked(true);
  GeotagCheck.SetChecked(true);
  FolderEdit.SetText(ProgramFolder());
  PrefixEdit.SetText(DefaultPrefix());

  FolderEdit.OnKeyPress = [this](char& key) { FolderEditKeyPress(key); };
  PrefixEdit.OnKeyPress = [this](char& key) { PrefixEditKeyPress(key); };
  JpgQualityBar.OnChange = [this] { JpgQualityBarChange(); };
  SettingsSheet.OnShow = [this] { SettingsSheetShow(); };
  ChooseButton.OnClick = [this] { ChooseButtonClick(); };
  StartupCheck.OnClick = [this] { StartupCheckClick(); };
  OverlayFontButton.OnClick = [this] { OverlayFontButtonClick(); };
  LocationFontButton.OnClick = [this] { LocationFontButtonClick(); };
}

void SettingsPage::LoadSettings() {
  JpgQualityBar.SetPosition(Reg::GetInt("JpgQuality", 90));
  JpgQualityLab.SetText(std::to_string(JpgQualityBar.Position()));
  ClickShotCheck.SetChecked(Reg::GetBool("ClickShotCheck", false));
  SoundsCheck.SetChecked(Reg::GetBool("SoundsCheck", true));
  SaveHalfSizeCheck.SetChecked(Reg::GetBool("SaveHalfSize", false));
  OverlayEdit.SetText(Reg::GetString("Overlay", ""));
  FsimEnableCheck.SetChecked(Reg::GetBool("FsimEnable", true));
  FsimLatLonCheck.SetChecked(Reg::GetBool("FsimLatLon", false));
  const SimulatorSettings simulator = SimulatorSettingsFrom(
      Reg::GetString("Simulator", ""), Reg::GetString("XPlaneHost", ""), Reg::GetString("XPlanePort", ""));
  SimulatorCombo.SetItemIndex(static_cast<int>(simulator.choice));
  xplaneAddress_ = simulator.xplane;
  GeotagCheck.SetChecked(Reg::GetBool("GeotagCheck", true));
  TrackCheck.SetChecked(Reg::GetBool("TrackCheck", true));
  FolderEdit.SetText(Reg::GetString("Folder", ProgramFolder()));
  PrefixEdit.SetText(Reg::GetString("Prefix", DefaultPrefix()));
  FillMonitorList(Reg::GetInt("Monitor", 0));
  OverlayTopEdit.SetText(std::to_string(OverlayTopFrom(Reg::GetString("OverlayTop", ""))));
  overlayStyle_ = LoadTextStyle("Overlay");
  positionStyle_ = LoadTextStyle("Location");
  StartupCheck.SetChecked(SystemSettings::StartsWithWindows());
}

void SettingsPage::SaveSettings() const {
  Reg::SetInt("JpgQuality", JpgQualityBar.Position());
  Reg::SetBool("SoundsCheck", SoundsCheck.Checked());
  Reg::SetBool("ClickShotCheck", ClickShotCheck.Checked());
  Reg::SetInt("Monitor", MonitorCombo.ItemIndex());
  Reg::SetBool("SaveHalfSize", SaveHalfSizeCheck.Checked());
  Reg::SetString("Overlay", OverlayEdit.Text());
  Reg::SetBool("FsimEnable", FsimEnableCheck.Checked());
  Reg::SetBool("FsimLatLon", FsimLatLonCheck.Checked());
  Reg::SetString("Simulator", SimulatorChoiceText(CurrentSimulatorChoice()));
  Reg::SetBool("GeotagCheck", GeotagCheck.Checked());
  Reg::SetBool("TrackCheck", TrackCheck.Checked());
  Reg::SetString("Folder", FolderEdit.Text());
  Reg::SetString("Prefix", PrefixEdit.Text());
  Reg::SetInt("OverlayTop", OverlayTopFrom(OverlayTopEdit.Text()));
  SaveTextStyle("Overlay", overlayStyle_);
  SaveTextStyle("Location", positionStyle_);
}

CaptureSettings SettingsPage::CurrentCaptureSettings() const {
  CaptureSettings settings;
  settings.folder = SnapFolder();
  settings.prefix = PrefixEdit.Text();
  settings.quality = JpgQualityBar.Position();
  settings.halfSize = SaveHalfSizeCheck.Checked();
  settings.monitorIndex = MonitorCombo.ItemIndex();
  settings.overlay = OverlayEdit.Text();
  settings.overlayTop = OverlayTopFrom(OverlayTopEdit.Text());
  settings.overlayStyle = overlayStyle_;
  settings.positionStyle = positionStyle_;
  settings.simulatorLine = FsimEnableCheck.Checked();
  settings.latLon = FsimLatLonCheck.Checked();
  settings.simulator = {CurrentSimulatorChoice(), xplaneAddress_};
  settings.geotag = GeotagCheck.Checked();
  settings.recordTrack = TrackCheck.Checked();
  settings.sounds = SoundsCheck.Checked();
  return settings;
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

// A snapshot's name is the prefix, "-2026-dec-16-", a number and ".jpg"; the file is first
// written under a temporary name of about 40 characters. A prefix longer than a file name allows
// is refused by the capture with its own reason.
bool SettingsPage::SnapPathsTooLong(const std::string& folder) const {
  const std::size_t prefixUnits = vcl::ToWide(PrefixEdit.Text()).size();
  const std::size_t longestName =
      prefixUnits <= LongestPrefix ? std::max<std::size_t>(prefixUnits + 24, 40) : 40;
  return FolderPathsTooLong(vcl::ToWide(folder).size(), longestName, SystemSettings::LongPathsEnabled());
}

bool SettingsPage::EnsureFolderExists() {
  const std::string folder = SnapFolder();
  if (SnapPathsTooLong(folder)) throw vcl::Exception(FolderPathsTooLongText(folder));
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
  ChooseTextStyle(host_.Owner(), overlayStyle_);
}

void SettingsPage::LocationFontButtonClick() {
  ChooseTextStyle(host_.Owner(), positionStyle_);
}

void SettingsPage::StartupCheckClick() {
  if (!SystemSettings::SetStartWithWindows(StartupCheck.Checked()))
    StartupCheck.SetChecked(SystemSettings::StartsWithWindows());
}
