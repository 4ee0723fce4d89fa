#include "forms/MainForm.h"

#include <windows.h>

#include "GlimpsoVersion.h"

#include <shellapi.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "capture/CaptureChecks.h"
#include "capture/MonitorGeometry.h"
#include "capture/Monitors.h"
#include "capture/ScreenGrab.h"
#include "components/BrowseForFolderDialog.h"
#include "components/FontDialog.h"
#include "forms/FsPositionForm.h"
#include "forms/ImgViewerForm.h"
#include "forms/ScreenGlimpsoForm.h"
#include "forms/SnapMapCommand.h"
#include "forms/UnloadRequest.h"
#include "imaging/ExifGpsReader.h"
#include "imaging/Jpegvclglue.h"
#include "imaging/WorkerPool.h"
#include "position/PositionTexts.h"
#include "util/Files.h"
#include "util/Folders.h"
#include "util/Reg.h"
#include "util/RegCodec.h"
#include "util/SnapDelete.h"
#include "util/SnapFolder.h"
#include "util/SystemSettings.h"
#include "vcl/Application.h"
#include "vcl/Clipboard.h"
#include "vcl/Exception.h"
#include "vcl/Resource.h"
#include "vcl/WideText.h"

TMain* Main = nullptr;

namespace {

const char kContactLine[] = "Questions or suggestions? Send them by mail to the maker of Glimpso.";

// ", taken at N52* 27.00 E4* 36.00, FL123" for a picture with a position in its GPS tags.
std::string TakenAtText(const std::string& path) {
  const std::optional<GpsFix> fix = ReadJpegFileGps(path);
  if (!fix) return {};
  std::optional<std::int32_t> feet;
  if (fix->altitudeMetres)
    feet =
        static_cast<std::int32_t>(std::clamp(std::round(*fix->altitudeMetres / kMetresPerFoot), -2e9, 2e9));
  return ", taken at " + PlaceText(fix->latitude, fix->longitude, feet);
}

std::string ProgramFolder() {
  const std::string path = vcl::ProgramPath();
  return path.substr(0, path.find_last_of('\\') + 1);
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

// Whether the paths of this run's snapshots in the folder are longer than Windows takes. A
// snapshot's name is the prefix, "-2026-dec-16-", a number and ".jpg"; the file is first
// written under a temporary name of about 40 characters. A prefix longer than a file name
// allows is refused by the capture with its own reason.
bool SnapPathsTooLong(const std::string& folder, const std::string& prefix) {
  const std::size_t prefixUnits = vcl::ToWide(prefix).size();
  const std::size_t longestName =
      prefixUnits <= LongestPrefix ? std::max<std::size_t>(prefixUnits + 24, 40) : 40;
  return FolderPathsTooLong(vcl::ToWide(folder).size(), longestName, SystemSettings::LongPathsEnabled());
}

std::string DefaultPrefix() {
  wchar_t name[MAX_COMPUTERNAME_LENGTH + 1];
  DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
  if (!GetComputerNameW(name, &size) || size == 0) return "Snap";
  return vcl::FromWide(std::wstring_view(name, size));
}

}  // namespace

TMain::TMain(const InstanceGuard& anotherInstanceRunning)
    : vcl::TForm({.className = "TMain",
                  .caption = "ScreenGlimpso",
                  .clientWidth = 609,
                  .clientHeight = 529,
                  .keyPreview = true}) {
  IntroMemo.SetLines({
      "Welcome to Glimpso, version June 18, 2007",
      "",
      "Glimpso enables you to make screenshots easily.",
      "",
      "To make a screenshot, press 'PrtSc' (the PrintScreen key).",
      "The screenshot will be saved automatically in a JPG file.",
      "",
      "On the 'All snaps' page you will see an overview of ",
      "all the screenshots in the folder you chose for storing your",
      "screenshots.  This will default to the folder where you",
      "placed this program in. ",
      "",
      "If you close Glimpso, it will put itself in the tray.",
      "Use the 'Unload Glimpso' button or popup menu item",
      "to remove it from memory.",
      "",
      "This is Glimpso " GLIMPSO_VERSION "; its home page is named in the README that came with it.",
      "",
      "Questions, ideas or suggestions are welcome:",
      "send them by mail to the maker of Glimpso, and tell",
      "what you would like Glimpso to do better.",
  });
  NameLab.SetVisible(false);
  SnippingLab.SetVisible(false);
  Img.SetHint("Last taken screenshot, click to enlarge");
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
  MonitorCombo.Add("Entire desktop");
  MonitorCombo.SetItemIndex(0);
  JpgQualityBar.SetPosition(90);
  JpgQualityLab.SetText("90");
  SoundsCheck.SetChecked(true);
  OverlayTopEdit.SetText(std::to_string(kDefaultOverlayTop));
  Popup.Add("&Open", [this] { OpenPopupItemClick(); });
  Popup.Add("&Settings", [this] { SettingsPopupItemClick(); });
  Popup.Add("&Unload", [this] { UnloadPopupItemClick(); });
  Systray.SetPopupMenu(&Popup);
  PreviewImg.SetCentred(true);
  {
    vcl::TBitmap placeholder;
    LoadFromJpgMemory(placeholder, vcl::ResourceBytes("NONE_JPG", RT_RCDATA));
    PreviewImg.SwapPicture(placeholder);
  }
  Systray.SetHint("ScreenGlimpso");
  FsimEnableCheck.SetChecked(true);
  GeotagCheck.SetChecked(true);
  FolderEdit.SetText(ProgramFolder());
  PrefixEdit.SetText(DefaultPrefix());
  Pages.SetActivePage(SettingsSheet);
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
  Pages.SetActivePage(MainSheet);
  Systray.SetEnabled(true);
}

TMain::~TMain() {
  if (settingsLoaded_) SaveSettings();
  if (Main == this) Main = nullptr;
}

void TMain::WireEvents() {
  OnClose = [this](vcl::TCloseAction& action) { FormClose(action); };
  OnKeyDown = [this](WORD& key, vcl::TShiftState shift) { FormKeyDown(key, shift); };
  FolderEdit.OnKeyPress = [this](char& key) { FolderEditKeyPress(key); };
  FolderEdit.OnChange = [this] { FolderEditChange(); };
  PrefixEdit.OnKeyPress = [this](char& key) { PrefixEditKeyPress(key); };
  OverlayEdit.OnChange = [this] { OverlayEditChange(); };
  JpgQualityBar.OnChange = [this] { JpgQualityBarChange(); };
  MainSheet.OnShow = [this] { MainSheetShow(); };
  SettingsSheet.OnShow = [this] { SettingsSheetShow(); };
  ExitButton.OnClick = [this] { ExitButtonClick(); };
  OkButton.OnClick = [this] { OkButtonClick(); };
  ChooseButton.OnClick = [this] { ChooseButtonClick(); };
  StartupCheck.OnClick = [this] { StartupCheckClick(); };
  OverlayFontButton.OnClick = [this] { OverlayFontButtonClick(); };
  LocationFontButton.OnClick = [this] { LocationFontButtonClick(); };
  Systray.OnLeftClick = [this] { SystrayLeftClick(); };
  AllSheet.OnShow = [this] { AllSheetShow(); };
  AllSheet.OnResize = [this] { AllSheetResize(); };
  PreviewList.OnClick = [this] { PreviewListClick(); };
  PreviewList.OnDblClick = [this] { PreviewListDblClick(); };
  PreviewList.OnKeyDown = [this](WORD& key) { PreviewListKeyDown(key); };
  SaveMapButton.OnClick = [this] { SaveMapButtonClick(); };
  Splitter1.OnMoved = [this](int left) {
    previewListWidth_ = left;
    LayoutAllSheet();
  };
  LoadTim.OnTimer = [this] { LoadTimTimer(); };
  PreviewNotice.OnNotice = [this] { PreviewDecoded(); };
  PreviewImg.OnDblClick = [this] { PreviewImgDblClick(); };
  Img.OnClick = [this] { ImgClick(); };
  Img.OnDblClick = [this] { ImgDblClick(); };
}

void TMain::LoadSettings() {
  JpgQualityBar.SetPosition(Reg::GetInt("JpgQuality", 90));
  JpgQualityLab.SetText(std::to_string(JpgQualityBar.Position()));
  ClickShotCheck.SetChecked(Reg::GetBool("ClickShotCheck", false));
  SoundsCheck.SetChecked(Reg::GetBool("SoundsCheck", true));
  SaveHalfSizeCheck.SetChecked(Reg::GetBool("SaveHalfSize", false));
  OverlayEdit.SetText(Reg::GetString("Overlay", ""));
  SetCaption("Glimpso " + OverlayEdit.Text());
  Systray.SetHint(ClickShotCheck.Checked() ? "Glimpso - Click to make screenshot" : Caption());
  FsimEnableCheck.SetChecked(Reg::GetBool("FsimEnable", true));
  FsimLatLonCheck.SetChecked(Reg::GetBool("FsimLatLon", false));
  const SimulatorSettings simulator = SimulatorSettingsFrom(
      Reg::GetString("Simulator", ""), Reg::GetString("XPlaneHost", ""), Reg::GetString("XPlanePort", ""));
  SimulatorCombo.SetItemIndex(static_cast<int>(simulator.choice));
  xplaneAddress_ = simulator.xplane;
  GeotagCheck.SetChecked(Reg::GetBool("GeotagCheck", true));
  FolderEdit.SetText(Reg::GetString("Folder", ProgramFolder()));
  PrefixEdit.SetText(Reg::GetString("Prefix", DefaultPrefix()));
  FillMonitorList(Reg::GetInt("Monitor", 0));
  OverlayTopEdit.SetText(std::to_string(OverlayTopFrom(Reg::GetString("OverlayTop", ""))));
  overlayStyle_ = LoadTextStyle("Overlay");
  positionStyle_ = LoadTextStyle("Location");
  StartupCheck.SetChecked(SystemSettings::StartsWithWindows());
  if (SystemSettings::PrintScreenOpensCaptureTool()) {
    SnippingLab.SetText(
        "PrintScreen opens the Windows capture tool, so Glimpso sees only what that tool copies: switch "
        "it off in Settings, Accessibility, Keyboard (\"Use the Print screen key to open screen capture\").");
    SnippingLab.SetVisible(true);
  }
  settingsLoaded_ = true;
}

void TMain::SaveSettings() {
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
  Reg::SetString("Folder", FolderEdit.Text());
  Reg::SetString("Prefix", PrefixEdit.Text());
  Reg::SetInt("OverlayTop", OverlayTopFrom(OverlayTopEdit.Text()));
  SaveTextStyle("Overlay", overlayStyle_);
  SaveTextStyle("Location", positionStyle_);
}

LRESULT TMain::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Windows may end the process after this without running any destructor.
  if (msg == WM_ENDSESSION && wParam && settingsLoaded_) SaveSettings();
  if (msg == WM_ENDSESSION && wParam) {
    EndBackgroundDecodes();
    EndCodingWorkers();
  }
  // The installer and the uninstaller end a running Glimpso this way before they touch its files.
  if (msg != 0 && msg == UnloadRequestMessage() && settingsLoaded_) {
    ExitButtonClick();
    return kUnloadRequestAccepted;
  }
  // A monitor plugged in or out, a laptop docked: the list follows, keeping the chosen monitor.
  if (msg == WM_DISPLAYCHANGE && settingsLoaded_)
    FillMonitorList(Monitors::RereadMonitors(MonitorCombo.ItemIndex()));
  return vcl::TForm::WndProc(msg, wParam, lParam);
}

void TMain::DpiChanged(int oldDpi) {
  previewListWidth_ = MulDiv(previewListWidth_, Dpi(), oldDpi);
}

void TMain::Resized() {
  Status.Resize();
  RECT status;
  GetWindowRect(Status.Handle(), &status);
  Pages.FillParent(status.bottom - status.top);
  RECT page;
  GetClientRect(MainSheet.Handle(), &page);
  const int snippingHeight = SnippingLab.Visible() ? ScaleUnits(46) : 0;
  MoveWindow(IntroMemo.Handle(), 0, 0, page.right, page.bottom - snippingHeight, TRUE);
  MoveWindow(SnippingLab.Handle(), ScaleUnits(8), page.bottom - snippingHeight + ScaleUnits(4),
             page.right - ScaleUnits(16), snippingHeight - ScaleUnits(4), TRUE);
}

std::string TMain::SnapFolder() const {
  return AbsoluteFolder(FolderEdit.Text(), ProgramFolder());
}

bool TMain::EnsureFolderExists() {
  const std::string folder = SnapFolder();
  if (SnapPathsTooLong(folder, PrefixEdit.Text())) throw vcl::Exception(FolderPathsTooLongText(folder));
  if (DirectoryExists(folder)) return true;
  const std::string text = "The folder\r\n\r\n" + folder + "\r\n\r\ndoes not exist. Create this folder?";
  if (vcl::Application().ShowMessageBox(text, MB_YESNO, Handle(), "Create folder?") != IDYES) return false;
  // A folder that cannot be made raises its reason, which the caller's error box shows once.
  ForceDirectories(folder);
  return true;
}

void TMain::FillMonitorList(int storedIndex) {
  MonitorCombo.Clear();
  const std::vector<std::string> items = Monitors::MonitorComboItems();
  for (const std::string& item : items) MonitorCombo.Add(item);
  MonitorCombo.SetItemIndex(Monitors::SelectedItem(storedIndex, static_cast<int>(items.size())));
}

CaptureSettings TMain::CurrentCaptureSettings() const {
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
  settings.sounds = SoundsCheck.Checked();
  return settings;
}

SimulatorChoice TMain::CurrentSimulatorChoice() const {
  switch (SimulatorCombo.ItemIndex()) {
    case 1:
      return SimulatorChoice::Fsuipc;
    case 2:
      return SimulatorChoice::XPlane;
    default:
      return SimulatorChoice::Automatic;
  }
}

void TMain::ShowCapture(const std::string& fileName, vcl::TBitmap& thumbnail) {
  IntroMemo.SetVisible(false);
  NameLab.SetVisible(true);
  SnapListCurrent = false;
  Img.SwapPicture(thumbnail);
  NameLab.SetText("Last saved: " + fileName);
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
    Unloading = true;
    key = 0;
    Close();
  } else if (key == VK_ESCAPE) {
    key = 0;
    MinimizeToTray();
  }
}

void TMain::FolderEditKeyPress(char& key) {
  if (key == '\r') {
    EnsureFolderExists();
    key = 0;
  }
}

void TMain::FolderEditChange() {
  SnapListCurrent = false;
}

void TMain::PrefixEditKeyPress(char& key) {
  if (key != 0 && std::strchr("\\/:*?\"<>|", key)) {
    MessageBeep(0);
    key = 0;
  }
}

void TMain::OverlayEditChange() {
  SetCaption("Glimpso " + OverlayEdit.Text());
  Systray.SetHint(Caption());
}

void TMain::JpgQualityBarChange() {
  JpgQualityLab.SetText(std::to_string(JpgQualityBar.Position()));
}

void TMain::MainSheetShow() {
  snapMap_.Cancel();  // "Save map...": the page left
  Status.SetPanelText(kContactLine);
}

void TMain::SettingsSheetShow() {
  snapMap_.Cancel();  // "Save map...": the page left
  Status.SetPanelText("");
}

void TMain::ExitButtonClick() {
  Unloading = true;
  Close();
}

void TMain::OkButtonClick() {
  MinimizeToTray();
}

void TMain::ChooseButtonClick() {
  TBrowseForFolderDialog chooser;
  chooser.Folder = SnapFolder();
  if (chooser.Execute()) FolderEdit.SetText(chooser.Folder);
}

void TMain::SystrayLeftClick() {
  if (!ClickShotCheck.Checked()) {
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
  Pages.SetActivePage(SettingsSheet);
}

void TMain::UnloadPopupItemClick() {
  ExitButtonClick();
}

void TMain::OverlayFontButtonClick() {
  ChooseTextStyle(Handle(), overlayStyle_);
}

void TMain::LocationFontButtonClick() {
  ChooseTextStyle(Handle(), positionStyle_);
}

void TMain::StartupCheckClick() {
  if (!SystemSettings::SetStartWithWindows(StartupCheck.Checked()))
    StartupCheck.SetChecked(SystemSettings::StartsWithWindows());
}

// --- "All snaps" and the thumbnail

std::string TMain::SnapPath(int item) const {
  return WithTrailingBackslash(SnapFolder()) + PreviewList.Item(item);
}

void TMain::AllSheetShow() {
  if (SnapListCurrent) return;
  snapMap_.Cancel();  // "Save map...": a new listing
  TFiles files;
  const std::string folder = SnapFolder();
  // Not an empty list without a word where Windows cannot reach the folder's snapshots.
  if (SnapPathsTooLong(folder, PrefixEdit.Text()))
    Status.SetPanelText(FolderPathsTooLongText(folder));
  else
    files.AddFiles(folder, "*.jpg", false, false);
  PreviewList.SetItems(files.List);
  SnapListCurrent = true;
}

void TMain::LayoutAllSheet() {
  RECT page;
  GetClientRect(AllSheet.Handle(), &page);
  const int splitter = ScaleUnits(8);
  const int list = std::clamp(previewListWidth_, 0, std::max(0, static_cast<int>(page.right) - splitter));
  const int buttonRow = ScaleUnits(34);
  MoveWindow(PreviewList.Handle(), 0, 0, list, std::max(0, static_cast<int>(page.bottom) - buttonRow), TRUE);
  MoveWindow(SaveMapButton.Handle(), ScaleUnits(4), page.bottom - ScaleUnits(30), ScaleUnits(110),
             ScaleUnits(26), TRUE);
  MoveWindow(Splitter1.Handle(), list, 0, splitter, page.bottom, TRUE);
  MoveWindow(PreviewImg.Handle(), list + splitter, 0,
             std::max(0, static_cast<int>(page.right) - list - splitter), page.bottom, TRUE);
}

void TMain::AllSheetResize() {
  LayoutAllSheet();
  LoadTim.Restart();
}

void TMain::CopyFileNameToClipboard(const std::string& path) {
  const std::string quoted = "\"" + path + "\"";
  vcl::SetClipboardText(Handle(), quoted);
  Status.SetPanelText("Filename copied to clipboard: " + quoted + TakenAtText(path));
}

void TMain::PreviewListClick() {
  LoadTim.Restart();
  const int item = PreviewList.ItemIndex();
  if (item < 0) return;
  CopyFileNameToClipboard(SnapPath(item));
}

// The preview is decoded in the background: the previous picture stays until the new one is in,
// and a newer selection abandons the decode (and so does a capture, which starts it again).
void TMain::LoadTimTimer() {
  LoadTim.SetEnabled(false);
  previewDecode_.Cancel();
  const int item = PreviewList.ItemIndex();
  if (item < 0 || item >= PreviewList.Count()) return;
  const std::string path = SnapPath(item);
  if (!FileExists(path)) {
    PreviewImg.Clear();
    return;
  }
  RECT area;
  GetClientRect(PreviewImg.Handle(), &area);
  previewDecode_.Start(PreviewDecode(path, area.right, area.bottom));
}

// The decode's notice: the picture, or its error shown as any event's.
void TMain::PreviewDecoded() {
  vcl::TBitmap preview;
  if (previewDecode_.Take(preview)) PreviewImg.SwapPicture(preview);
}

void TMain::PreviewListDblClick() {
  const int item = PreviewList.ItemIndex();
  if (item >= 0) ShowActualSize(SnapPath(item));
}

void TMain::PreviewImgDblClick() {
  const int item = PreviewList.ItemIndex();
  if (item >= 0 && item < PreviewList.Count()) ShowActualSize(SnapPath(item));
}

void TMain::PreviewListKeyDown(WORD& key) {
  if (key != VK_DELETE) return;
  key = 0;
  DeleteSelectedSnaps();
}

void TMain::DeleteSelectedSnaps() {
  const std::vector<int> selected = PreviewList.SelectedIndices();
  if (selected.empty()) return;
  std::vector<std::string> paths;
  for (int item : selected) paths.push_back(SnapPath(item));
  const SnapDeleteOutcome outcome =
      DeleteSnaps(Handle(), paths, [this](const std::string& question, bool forGood) {
        const UINT flags = MB_YESNO | (forGood ? MB_ICONWARNING | MB_DEFBUTTON2 : MB_ICONQUESTION);
        return vcl::Application().ShowMessageBox(question, flags, Handle()) == IDYES;
      });
  SnapListCurrent = false;
  AllSheetShow();
  previewDecode_.Cancel();
  PreviewImg.Clear();
  LoadTim.Restart();
  Status.SetPanelText(SnapDeleteOutcomeText(outcome));
}

// --- "Save map..." (moves with the "All snaps" page) ---
// The files are read in the background; the button stays disabled until the command has ended.
void TMain::SaveMapButtonClick() {
  if (snapMap_.Running()) return;
  std::vector<std::string> names;
  for (int item = 0; item < PreviewList.Count(); ++item) names.push_back(PreviewList.Item(item));
  const std::string reading =
      snapMap_.Start({Handle(), SnapFolder(), PrefixEdit.Text(), std::move(names),
                      FsPosition ? &FsPosition->Airports() : nullptr, FsimLatLonCheck.Checked()});
  EnableWindow(SaveMapButton.Handle(), FALSE);  // once started: SnapMapEnded enables it again
  Status.SetPanelText(reading);
}

void TMain::SnapMapEnded(const std::string& status) {
  EnableWindow(SaveMapButton.Handle(), TRUE);
  Status.SetPanelText(status);
}
// --- end of "Save map..." ---

void TMain::ImgClick() {
  if (ScreenGlimpso && !ScreenGlimpso->LastSavedFile.empty())
    CopyFileNameToClipboard(ScreenGlimpso->LastSavedFile);
}

void TMain::ImgDblClick() {
  if (ScreenGlimpso && !ScreenGlimpso->LastSavedFile.empty()) ShowActualSize(ScreenGlimpso->LastSavedFile);
}

void TMain::ShowActualSize(const std::string& path) {
  if (ImgViewer) ImgViewer->ShowFile(path, Handle());
}
