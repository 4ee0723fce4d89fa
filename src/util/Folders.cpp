#include "util/Folders.h"

#include <windows.h>

#include "vcl/Exception.h"

bool DirectoryExists(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool ForceDirectories(const std::string& path) {
  if (path.empty()) throw vcl::Exception("Unable to create directory");
  std::string dir = path;
  if (dir.back() == '\\') dir.pop_back();
  if (dir.size() < 3 || DirectoryExists(dir)) return true;
  const std::size_t slash = dir.find_last_of("\\/");
  if (slash != std::string::npos && slash > 0 && !ForceDirectories(dir.substr(0, slash + 1))) return false;
  return CreateDirectoryA(dir.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}
