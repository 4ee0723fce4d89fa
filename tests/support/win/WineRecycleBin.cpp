#include "support/win/WineRecycleBin.h"

#include <windows.h>

#include <vector>

#include "base/Exception.h"
#include "support/win/FolderTree.h"
#include "support/win/WineUnixPath.h"
#include "vcl/WideText.h"

namespace {

const wchar_t kVariable[] = L"XDG_DATA_HOME";

}  // namespace

WineRecycleBin::WineRecycleBin(State state) {
  if (!HostPathsKnown()) return;
  static int made = 0;
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  dataHome_ = vcl::FromWide(temp) + "glimpso-desktop-data-" + std::to_string(GetCurrentProcessId()) + "-" +
              std::to_string(++made);
  const std::wstring wideHome = vcl::ToWide(dataHome_);
  RemoveFolderTree(dataHome_);
  if (state == State::Present && !CreateDirectoryW(wideHome.c_str(), nullptr)) {
    throw vcl::Exception("WineRecycleBin: cannot make " + dataHome_);
  }
  const std::optional<std::string> unixPath = WineUnixPath(wideHome);
  if (!unixPath) throw vcl::Exception("WineRecycleBin: no host path for " + dataHome_);
  const std::wstring value = vcl::ToWide(*unixPath);

  std::vector<wchar_t> previous(32768);
  const DWORD length =
      GetEnvironmentVariableW(kVariable, previous.data(), static_cast<DWORD>(previous.size()));
  hadPrevious_ = length > 0 && length < previous.size();
  if (hadPrevious_) previous_.assign(previous.data(), length);
  SetEnvironmentVariableW(kVariable, value.c_str());
}

WineRecycleBin::~WineRecycleBin() {
  if (dataHome_.empty()) return;
  SetEnvironmentVariableW(kVariable, hadPrevious_ ? previous_.c_str() : nullptr);
  RemoveFolderTree(dataHome_);
}

bool WineRecycleBin::Holds(const std::string& name) const {
  if (dataHome_.empty()) return false;
  const std::string path = dataHome_ + "\\Trash\\files\\" + name;
  return GetFileAttributesW(vcl::ToWide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}
