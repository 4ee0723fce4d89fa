#include "settings/SettingsStore.h"

#include <windows.h>

#include "settings/SettingsTable.h"
#include "util/Reg.h"
#include "vcl/Application.h"
#include "vcl/WideText.h"

namespace {

std::string ComputerName() {
  wchar_t name[MAX_COMPUTERNAME_LENGTH + 1];
  DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
  if (!GetComputerNameW(name, &size)) return {};
  return vcl::FromWide(std::wstring_view(name, size));
}

}  // namespace

std::string ProgramFolder() {
  const std::string path = vcl::ProgramPath();
  return path.substr(0, path.find_last_of('\\') + 1);
}

Settings LoadStoredSettings() {
  return LoadSettings(DefaultSettings(ProgramFolder(), ComputerName()), Reg::GetString);
}

void StoreSettings(const Settings& settings) {
  SaveSettings(settings,
               [](const std::string& name, const std::string& text) { Reg::SetString(name, text); });
}
