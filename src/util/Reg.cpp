#include "util/Reg.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "base/ApplicationTitle.h"
#include "util/RegCodec.h"
#include "vcl/Handles.h"
#include "vcl/WideText.h"

namespace Reg {

namespace {

// Opens the settings key for reading, never creating it. Full access on purpose: a key that
// this user may read but not change counts as missing.
vcl::UniqueKey OpenForReading(const std::string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, vcl::ToWide(path).c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
    return {};
  return vcl::UniqueKey(key);
}

// The value's text up to its first null character; nothing when the value is missing, is not
// a string or cannot be read. A value without data reads as empty text, whatever its type.
std::optional<std::string> ReadText(HKEY key, const std::string& name) {
  const std::wstring wideName = vcl::ToWide(name);
  DWORD type = 0;
  DWORD size = 0;
  if (RegQueryValueExW(key, wideName.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
    return std::nullopt;
  std::vector<wchar_t> data;
  for (int attempt = 0; attempt < 8; ++attempt) {
    if (size == 0) return std::string();
    if (type != REG_SZ && type != REG_EXPAND_SZ) return std::nullopt;
    data.assign(size / sizeof(wchar_t) + 1, L'\0');
    DWORD got = size;
    const LONG status =
        RegQueryValueExW(key, wideName.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &got);
    if (status == ERROR_MORE_DATA) {  // another process made the value longer since the size was asked
      size = got;
      continue;
    }
    if (status != ERROR_SUCCESS) return std::nullopt;
    if (got == 0) return std::string();
    if (type != REG_SZ && type != REG_EXPAND_SZ) return std::nullopt;
    data.resize(got / sizeof(wchar_t));
    const auto end = std::find(data.begin(), data.end(), L'\0');
    return vcl::FromWide(std::wstring_view(data.data(), static_cast<std::size_t>(end - data.begin())));
  }
  return std::nullopt;
}

}  // namespace

std::string GetString(const std::string& name, const std::string& defaultValue) {
  const std::string path = KeyPath(vcl::GetApplicationTitle(), "Reg::GetString");
  vcl::UniqueKey key = OpenForReading(path);
  if (!key) return defaultValue;
  return ReadText(key.get(), name).value_or(defaultValue);
}

bool SetString(const std::string& name, const std::string& value) {
  const std::string path = KeyPath(vcl::GetApplicationTitle(), "Reg::SetString");
  if (value.size() >= MAXDWORD / 4) return false;  // its UTF-16 bytes must fit a DWORD
  HKEY created = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, vcl::ToWide(path).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_ALL_ACCESS, nullptr, &created, nullptr) != ERROR_SUCCESS)
    return false;
  vcl::UniqueKey key(created);
  const std::wstring text = vcl::ToWide(value);
  const DWORD bytes = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));  // with the terminating null
  return RegSetValueExW(key.get(), vcl::ToWide(name).c_str(), 0, REG_SZ,
                        reinterpret_cast<const BYTE*>(text.c_str()), bytes) == ERROR_SUCCESS;
}

std::int32_t GetInt(const std::string& name, std::int32_t defaultValue) {
  return ParseInt(GetString(name, std::string())).value_or(defaultValue);
}

bool SetInt(const std::string& name, std::int32_t value) {
  return SetString(name, FormatInt(value));
}

bool GetBool(const std::string& name, bool defaultValue) {
  return ParseBool(GetString(name, std::string())).value_or(defaultValue);
}

bool SetBool(const std::string& name, bool value) {
  return SetString(name, FormatBool(value));
}

}  // namespace Reg
