#include "util/RecoveryFolder.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <memory>

#include "vcl/WideText.h"

std::string RecoveryFolder() {
  PWSTR path = nullptr;
  // The path is allocated even when the call fails; CoTaskMemFree takes a null pointer too.
  const HRESULT result = SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DEFAULT, nullptr, &path);
  const std::unique_ptr<wchar_t, decltype(&CoTaskMemFree)> owned(path, &CoTaskMemFree);
  if (FAILED(result) || !path) return {};
  return vcl::FromWide(path) + "\\Glimpso\\Recovered";
}
