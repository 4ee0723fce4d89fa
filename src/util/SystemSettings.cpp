#include "util/SystemSettings.h"

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "util/PrintScreenKey.h"
#include "util/StartupApproval.h"
#include "vcl/Application.h"
#include "vcl/Handles.h"
#include "vcl/WideText.h"

namespace SystemSettings {

namespace {

const wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t kRunValue[] = L"Glimpso";
const wchar_t kStartupApprovedKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";

std::wstring QuotedProgramPath() {
  return L"\"" + vcl::ToWide(vcl::ProgramPath()) + L"\"";
}

vcl::UniqueKey OpenRunKey(REGSAM access) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, access, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return {};
  return vcl::UniqueKey(key);
}

// The bytes Task Manager keeps for the Run value; none when it never switched Glimpso off or on.
std::optional<std::vector<std::uint8_t>> StartupApprovalBytes() {
  std::vector<std::uint8_t> bytes(64);
  DWORD size = static_cast<DWORD>(bytes.size());
  if (RegGetValueW(HKEY_CURRENT_USER, kStartupApprovedKey, kRunValue, RRF_RT_REG_BINARY, nullptr,
                   bytes.data(), &size) != ERROR_SUCCESS)
    return std::nullopt;
  bytes.resize(size);
  return bytes;
}

bool StartupApprovedDisabled() {
  const std::optional<std::vector<std::uint8_t>> bytes = StartupApprovalBytes();
  if (!bytes) return false;
  return StartupApprovalDisabled(std::span<const std::uint8_t>(*bytes));
}

// Switches the Run value on again where Task Manager switched it off; leaves the key alone
// where it says nothing.
bool ApproveStartup() {
  if (!StartupApprovedDisabled()) return true;
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kStartupApprovedKey, 0, KEY_SET_VALUE, &opened) != ERROR_SUCCESS)
    return false;
  vcl::UniqueKey key(opened);
  return RegSetValueExW(key.get(), kRunValue, 0, REG_BINARY, kStartupApprovalEnabled.data(),
                        static_cast<DWORD>(kStartupApprovalEnabled.size())) == ERROR_SUCCESS;
}

}  // namespace

bool StartsWithWindows() {
  vcl::UniqueKey key = OpenRunKey(KEY_QUERY_VALUE);
  if (!key) return false;
  wchar_t data[2048] = {};
  DWORD size = sizeof data - sizeof(wchar_t);
  DWORD type = 0;
  if (RegQueryValueExW(key.get(), kRunValue, nullptr, &type, reinterpret_cast<BYTE*>(data), &size) !=
          ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ))
    return false;
  return CompareStringOrdinal(data, -1, QuotedProgramPath().c_str(), -1, TRUE) == CSTR_EQUAL &&
         !StartupApprovedDisabled();
}

bool SetStartWithWindows(bool start) {
  vcl::UniqueKey key = OpenRunKey(KEY_SET_VALUE);
  if (!key) return false;
  if (!start) {
    const LONG status = RegDeleteValueW(key.get(), kRunValue);
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
  }
  const std::wstring command = QuotedProgramPath();
  return RegSetValueExW(key.get(), kRunValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(command.c_str()),
                        static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS &&
         ApproveStartup();
}

std::optional<std::uint32_t> PrintScreenKeyValue() {
  DWORD value = 0;
  DWORD size = sizeof value;
  if (RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\Keyboard", L"PrintScreenKeyForSnippingEnabled",
                   RRF_RT_REG_DWORD, nullptr, &value, &size) != ERROR_SUCCESS)
    return std::nullopt;
  return value;
}

std::uint32_t WindowsBuild() {
  // GetVersionEx tells what the manifest lets it; ntdll tells the truth.
  using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);
  const auto rtlGetVersion = reinterpret_cast<RtlGetVersionFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")));
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof version;
  if (!rtlGetVersion || rtlGetVersion(&version) != 0) return 0;
  return version.dwBuildNumber;
}

bool LongPathsEnabled() {
  using RtlAreLongPathsEnabledFunction = BOOLEAN(WINAPI*)();
  const auto enabled = reinterpret_cast<RtlAreLongPathsEnabledFunction>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlAreLongPathsEnabled")));
  return enabled && enabled();
}

bool PrintScreenOpensCaptureTool() {
  return PrintScreenKeyOpensCaptureTool(PrintScreenKeyValue(), WindowsBuild());
}

}  // namespace SystemSettings
