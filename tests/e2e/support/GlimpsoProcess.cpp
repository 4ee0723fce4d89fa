#include "e2e/support/GlimpsoProcess.h"

#include "vcl/WideText.h"

#include <stdexcept>

#include "capture/SnapFileName.h"
#include "e2e/support/DesktopWindows.h"
#include "vcl/Handles.h"

namespace e2e {

namespace {
const char kKey[] = "Software\\Glimpso";

struct ChildSearch {
  std::string windowClass;
  std::string textPrefix;
  HWND found = nullptr;
};

BOOL CALLBACK FindChild(HWND hwnd, LPARAM lParam) {
  auto* search = reinterpret_cast<ChildSearch*>(lParam);
  char className[256];
  GetClassNameA(hwnd, className, sizeof className);
  if (_stricmp(className, search->windowClass.c_str()) != 0) return TRUE;
  if (WindowText(hwnd).rfind(search->textPrefix, 0) != 0) return TRUE;
  search->found = hwnd;
  return FALSE;
}
void SetValue(const std::string& name, DWORD type, const void* data, DWORD size) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr))
    throw std::runtime_error("cannot create the settings key");
  vcl::UniqueKey owner(key);
  if (RegSetValueExW(key, vcl::ToWide(name).c_str(), 0, type, static_cast<const BYTE*>(data), size))
    throw std::runtime_error("cannot set the setting " + name);
}

}  // namespace

void GlimpsoRegistry::Clear() {
  RegDeleteKeyA(HKEY_CURRENT_USER, kKey);
}

void GlimpsoRegistry::Set(const std::string& name, const std::string& value) {
  const std::wstring text = vcl::ToWide(value);  // the program's text is UTF-8
  SetValue(name, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

void GlimpsoRegistry::SetDword(const std::string& name, DWORD value) {
  SetValue(name, REG_DWORD, &value, sizeof value);
}

std::optional<std::string> GlimpsoRegistry::Get(const std::string& name) {
  wchar_t buffer[4096];
  DWORD size = sizeof buffer, type = 0;
  HKEY key = nullptr;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key)) return std::nullopt;
  vcl::UniqueKey owner(key);
  if (RegQueryValueExW(key, vcl::ToWide(name).c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer),
                       &size) ||
      type != REG_SZ)
    return std::nullopt;
  std::size_t length = size / sizeof(wchar_t);
  if (length > 0 && buffer[length - 1] == L'\0') --length;
  return vcl::FromWide(std::wstring_view(buffer, length));
}

void PresetQuietSettings(const std::string& folder, const std::string& prefix) {
  GlimpsoRegistry::Clear();
  GlimpsoRegistry::Set("Folder", folder);
  GlimpsoRegistry::Set("Prefix", prefix);
  GlimpsoRegistry::Set("SoundsCheck", "false");
  GlimpsoRegistry::Set("FsimEnable", "false");
  // No readings between the captures, so that a stand-in simulator's log holds the captures' own.
  GlimpsoRegistry::Set("TrackCheck", "false");
}

std::string UtcDate() {
  SYSTEMTIME now;
  GetSystemTime(&now);
  return DateText(now.wYear, now.wMonth, now.wDay);
}

GlimpsoProcess::GlimpsoProcess(StartClipboard clipboard) {
  if (clipboard == StartClipboard::Text && RunClipput({"--text", "before Glimpso"}).exitCode != 0)
    throw std::runtime_error("clipput could not put text on the clipboard");
  process_ = PeerProcess::Start("Glimpso.exe", {});
  WaitForMainWindow();
}

GlimpsoProcess::GlimpsoProcess(PeerProcess started) : process_(std::move(started)) {
  WaitForMainWindow();
}

void GlimpsoProcess::WaitForMainWindow() {
  main_ = WaitForWindow({"TMain", "", process_.Id()}, 20000);
  if (!main_) throw std::runtime_error("Glimpso's main window did not appear");
  // Settings are loaded once the caption has changed from the design caption.
  WaitUntil([this] { return WindowText(main_).rfind("Glimpso ", 0) == 0; }, 10000);
}

GlimpsoProcess::~GlimpsoProcess() {
  if (process_.Running()) process_.Kill();
}

HWND GlimpsoProcess::Control(const std::string& windowClass, const std::string& textPrefix) const {
  ChildSearch search{windowClass, textPrefix};
  EnumChildWindows(main_, &FindChild, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::string GlimpsoProcess::LastSavedText() const {
  HWND label = Control("STATIC", "Last saved:");
  return label ? WindowText(label) : std::string();
}

std::string GlimpsoProcess::StatusText() const {
  HWND status = Control("msctls_statusbar32", "");
  return status ? WindowText(status) : std::string();
}

DWORD GlimpsoProcess::WaitForExit() {
  if (!process_.WaitForExit(20000)) {
    process_.Kill();
    throw std::runtime_error("Glimpso did not end");
  }
  return process_.ExitCode();
}

DWORD GlimpsoProcess::Unload() {
  HWND button = Control("BUTTON", "Unload Glimpso");
  if (!button) throw std::runtime_error("no Unload Glimpso button");
  PostMessageA(button, BM_CLICK, 0, 0);
  return WaitForExit();
}

DWORD GlimpsoProcess::AltF4() {
  // Bit 29: the Alt key is down, as the system reports it for Alt+F4.
  PostMessageA(main_, WM_SYSKEYDOWN, VK_F4, (1 << 29) | 1);
  return WaitForExit();
}

}  // namespace e2e
