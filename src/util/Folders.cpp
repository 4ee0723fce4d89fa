#include "util/Folders.h"

#include <windows.h>

#include "base/Exception.h"
#include "util/FolderPath.h"
#include "vcl/WideText.h"
#include "vcl/Win32Error.h"

namespace {

constexpr char kCreateError[] = "Unable to create directory";

DWORD Attributes(const std::string& path) {
  return GetFileAttributesW(vcl::ToWide(path).c_str());
}

bool IsDirectory(DWORD attributes) {
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

bool DirectoryExists(const std::string& path) {
  return IsDirectory(Attributes(path));
}

bool FileExists(const std::string& path) {
  const DWORD attributes = Attributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool PathExists(const std::string& path) {
  return Attributes(path) != INVALID_FILE_ATTRIBUTES;
}

void ForceDirectories(const std::string& path) {
  if (path.empty()) throw vcl::Exception(kCreateError);
  // One walk down the path, each folder's wide name made by adding its step to the one above:
  // a chain of thousands of folders costs the path's length, never a copy of it per folder.
  const FolderChain chain(path);
  std::wstring folder;
  folder.reserve(chain.Path().size() + 1);
  for (std::size_t i = 0; i < chain.size(); ++i) {
    folder += vcl::ToWide(chain.Step(i));
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (IsDirectory(attributes)) continue;
    const auto operation = [&] { return std::string(kCreateError) + " '" + std::string(chain[i]) + "'"; };
    if (attributes != INVALID_FILE_ATTRIBUTES)
      throw vcl::Exception(operation() + ": a file of that name is in the way");
    if (!CreateDirectoryW(folder.c_str(), nullptr)) {
      const DWORD error = GetLastError();
      // Another program may have made it meanwhile.
      if (!IsDirectory(GetFileAttributesW(folder.c_str()))) throw vcl::Win32Error(operation(), error);
    }
  }
}
