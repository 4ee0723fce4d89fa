#include "e2e/support/SnapFolders.h"

#include <windows.h>

#include <algorithm>

#include "e2e/support/TestFiles.h"

namespace e2e {

namespace {

// The build folder's path as the Wine session sees it: the Linux root is drive Z:.
std::string SessionPath(std::string linuxPath) {
  std::replace(linuxPath.begin(), linuxPath.end(), '/', '\\');
  const std::string path = "Z:" + linuxPath;
  const DWORD attributes = GetFileAttributesA(path.c_str());
  const bool folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
  return folder ? path : std::string();
}

}  // namespace

std::string FiftyThousandSnapsFolder() {
  return SessionPath(GLIMPSO_SNAPS_50000);
}

std::string TwentyThousandSnapsFolder() {
  return SessionPath(GLIMPSO_SNAPS_20000);
}

void DeleteFilesBeginningWith(const std::string& folder, const std::string& prefix) {
  for (const std::string& name : ListFiles(folder, prefix + "*")) DeleteFileA((folder + "\\" + name).c_str());
}

}  // namespace e2e
