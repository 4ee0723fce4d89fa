#include "util/Folders.h"

#include <windows.h>

#include "util/FolderPath.h"
#include "vcl/Exception.h"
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
  for (const std::string& folder : FolderChain(path)) {
    const DWORD attributes = Attributes(folder);
    if (IsDirectory(attributes)) continue;
    const std::string operation = std::string(kCreateError) + " '" + folder + "'";
    if (attributes != INVALID_FILE_ATTRIBUTES)
      throw vcl::Exception(operation + ": a file of that name is in the way");
    if (!CreateDirectoryW(vcl::ToWide(folder).c_str(), nullptr)) {
      const DWORD error = GetLastError();
      // Another program may have made it meanwhile.
      if (!IsDirectory(Attributes(folder))) throw vcl::Win32Error(operation, error);
    }
  }
}
