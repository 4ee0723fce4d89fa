#include "forms/MainForm.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

#include "capture/MonitorGeometry.h"
#include "capture/Monitors.h"
#include "util/Folders.h"
#include "util/Reg.h"
#include "vcl/Application.h"

TMain* Main = nullptr;

namespace {

const char kContactLine[] = "Questions or suggestions? Send them by mail to the maker of Glimpso.";

std::string ProgramFolder() {
  char path[MAX_PATH];
  DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, n);
  return folder.substr(0, folder.find_last_of('\\') + 1);
}

std::string DefaultPrefix() {
  char name[MAX_COMPUTERNAME_LENGTH + 1];
  DWORD size = sizeof name;
  if (!GetComputerNameA(name, &size) || size == 0) return "Snap";
  return std::string(name, size);
}

}  // namespace

TMain::TMain(const InstanceGuard& anotherInstanceRunning)
    : vcl::TForm({.className = "TMain",
                  .caption = "ScreenGlimpso",
                  .clientWidth = 609,
                  .clientHeight = 499,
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
      "Glimpso's home page is named in the README that came with it.",
      "",
      "Questions, ideas or suggestions are welcome:",
      "send them by mail to the maker of Glimpso, and tell",
      "what you would like Glimpso to do better.",
  });
  NameLab.SetVisible(false);
  Img.SetHint("Last taken screenshot, click to enlarge");
  const char kFsimHint[] = "Needs FSUIPC installed in Flight Simulator";
  FsimEnableCheck.SetHint(kFsimHint);
  FsimLatLonCheck.SetHint(kFsimHint);
  MonitorCombo.Add("Entire desktop");
  MonitorCombo.SetItemIndex(0);
  JpgQualityBar.SetPosition(90);
  JpgQualityLab.SetText("90");
  SoundsCheck.SetChecked(true);
  FsimEnableCheck.SetChecked(true);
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
  Pages.SetActivePage(MainSheet);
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
}

void TMain::LoadSettings() {
  JpgQualityBar.SetPosition(Reg::GetInt("JpgQuality", 90));
  JpgQualityLab.SetText(std::to_string(JpgQualityBar.Position()));
  ClickShotCheck.SetChecked(Reg::GetBool("ClickShotCheck", false));
  SoundsCheck.SetChecked(Reg::GetBool("SoundsCheck", true));
  SaveHalfSizeCheck.SetChecked(Reg::GetBool("SaveHalfSize", false));
  OverlayEdit.SetText(Reg::GetString("Overlay", ""));
  SetCaption("Glimpso " + OverlayEdit.Text());
  TrayHint = ClickShotCheck.Checked() ? "Glimpso - Click to make screenshot" : Caption();
  FsimEnableCheck.SetChecked(Reg::GetBool("FsimEnable", true));
  FsimLatLonCheck.SetChecked(Reg::GetBool("FsimLatLon", false));
  FolderEdit.SetText(Reg::GetString("Folder", ProgramFolder()));
  PrefixEdit.SetText(Reg::GetString("Prefix", DefaultPrefix()));
  FillMonitorList(Reg::GetInt("Monitor", 0));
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
  Reg::SetString("Folder", FolderEdit.Text());
  Reg::SetString("Prefix", PrefixEdit.Text());
}

LRESULT TMain::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Windows may end the process after this without running any destructor.
  if (msg == WM_ENDSESSION && wParam && settingsLoaded_) SaveSettings();
  return vcl::TForm::WndProc(msg, wParam, lParam);
}

void TMain::Resized() {
  Status.Resize();
  RECT status;
  GetWindowRect(Status.Handle(), &status);
  Pages.FillParent(status.bottom - status.top);
  RECT page;
  GetClientRect(MainSheet.Handle(), &page);
  MoveWindow(IntroMemo.Handle(), 0, 0, page.right, page.bottom, TRUE);
}

bool TMain::EnsureFolderExists() {
  const std::string folder = FolderEdit.Text();
  if (DirectoryExists(folder)) return true;
  const std::string text = "The folder\r\n\r\n" + folder + "\r\n\r\ndoes not exist. Create this folder?";
  if (MessageBoxA(Handle(), text.c_str(), "Create folder?", MB_YESNO) != IDYES) return false;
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
  settings.folder = FolderEdit.Text();
  settings.prefix = PrefixEdit.Text();
  settings.quality = JpgQualityBar.Position();
  settings.halfSize = SaveHalfSizeCheck.Checked();
  settings.monitorIndex = MonitorCombo.ItemIndex();
  settings.overlay = OverlayEdit.Text();
  settings.simulatorLine = FsimEnableCheck.Checked();
  settings.latLon = FsimLatLonCheck.Checked();
  settings.sounds = SoundsCheck.Checked();
  return settings;
}

void TMain::ShowCapture(const std::string& fileName, vcl::TBitmap& thumbnail) {
  IntroMemo.SetVisible(false);
  NameLab.SetVisible(true);
  SnapListCurrent = false;
  Img.SwapPicture(thumbnail);
  NameLab.SetText("Last saved: " + fileName);
}

void TMain::FormClose(vcl::TCloseAction& action) {
  if (!Unloading) {
    action = vcl::TCloseAction::caNone;
    vcl::Application().Minimize();
  }
}

void TMain::FormKeyDown(WORD& key, vcl::TShiftState shift) {
  if (key == VK_F4 && shift.alt) {
    Unloading = true;
    key = 0;
    Close();
  } else if (key == VK_ESCAPE) {
    key = 0;
    vcl::Application().Minimize();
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
  TrayHint = Caption();
}

void TMain::JpgQualityBarChange() {
  JpgQualityLab.SetText(std::to_string(JpgQualityBar.Position()));
}

void TMain::MainSheetShow() {
  Status.SetPanelText(kContactLine);
}

void TMain::SettingsSheetShow() {
  Status.SetPanelText("");
}

void TMain::ExitButtonClick() {
  Unloading = true;
  Close();
}

void TMain::OkButtonClick() {
  vcl::Application().Minimize();
}
