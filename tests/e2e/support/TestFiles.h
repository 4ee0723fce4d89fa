#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/win/FolderTree.h"

// Folders and files that the end-to-end tests create and inspect.
namespace e2e {

// A new, empty folder under the temporary folder, removed with all its contents when the
// object goes. The path has no trailing backslash.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "\\" + name; }

 private:
  std::string path_;
};

using ::RemoveFolderTree;

// Waits until the file exists and its size has stayed the same, and not zero, for
// `settleMs`; returns that size. Throws when that does not happen within the time-out.
std::uint64_t WaitForStableFile(const std::string& path, DWORD timeoutMs = 20000, DWORD settleMs = 300);

// The names (without folder) of the files in the folder that match a pattern such as
// "*.jpg", sorted. Folders are left out.
std::vector<std::string> ListFiles(const std::string& folder, const std::string& pattern = "*");

struct ImageSize {
  int width = 0;
  int height = 0;
};

// The size a JPEG file declares in its frame header (SOFn). Throws when the file is not
// a JPEG file or has no frame header.
ImageSize JpegSize(const std::string& path);

}  // namespace e2e
