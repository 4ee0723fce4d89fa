#include "util/SystemSettings.h"

#include <windows.h>

#include <string>

#include "vcl/Application.h"
#include "vcl/Handles.h"
#include "vcl/WideText.h"

namespace SystemSettings {

namespace {

const wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t kRunValue[] = L"Glimpso";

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
  return CompareStringOrdinal(data, -1, QuotedProgramPath().c_str(), -1, TRUE) == CSTR_EQUAL;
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
                        static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

bool PrintScreenOpensCaptureTool() {
  DWORD value = 0;
  DWORD size = sizeof value;
  return RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\Keyboard", L"PrintScreenKeyForSnippingEnabled",
                      RRF_RT_REG_DWORD, nullptr, &value, &size) == ERROR_SUCCESS &&
         value == 1;
}

}  // namespace SystemSettings
