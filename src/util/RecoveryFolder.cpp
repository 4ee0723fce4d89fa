#include "util/RecoveryFolder.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <memory>

#include "util/Reg.h"
#include "vcl/WideText.h"

namespace {

const char kLostValue[] = "LostAtSessionsEnd";

}  // namespace

std::string RecoveryFolder() {
  PWSTR path = nullptr;
  // The path is allocated even when the call fails; CoTaskMemFree takes a null pointer too.
  const HRESULT result = SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DEFAULT, nullptr, &path);
  const std::unique_ptr<wchar_t, decltype(&CoTaskMemFree)> owned(path, &CoTaskMemFree);
  if (FAILED(result) || !path) return {};
  return vcl::FromWide(path) + "\\Glimpso\\Recovered";
}

int LostAtTheSessionsEnd() {
  // Anyone may have written anything there; a count is added to, so it is kept far from overflow.
  constexpr int kMostCounted = 1000000;
  const int lost = Reg::GetInt(kLostValue, 0);
  return lost < 0 ? 0 : lost > kMostCounted ? kMostCounted : lost;
}

void RecordLostAtTheSessionsEnd(int lost) {
  Reg::SetInt(kLostValue, lost);
}

int TakeLostAtTheSessionsEnd() {
  const int lost = LostAtTheSessionsEnd();
  if (lost > 0) RecordLostAtTheSessionsEnd(0);
  return lost;
}
