#pragma once

#include <string>

// A new folder under the user's temporary folder, removed with everything in it (files only)
// when this goes.
class TempFolder {
 public:
  explicit TempFolder(const std::string& stem);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder's path with a trailing backslash.
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};
