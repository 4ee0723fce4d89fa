#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The folders that make up a path, from the top down: "D:/Shots/2026/" gives "D:\Shots" and
// "D:\Shots\2026". Forward and back slashes count alike, repeated ones as one. The root ("D:",
// "D:\", "\", "\\server\share", "\\?\UNC\server\share", "\\?\D:\", "\\?\Volume{...}") is not
// listed: it cannot be created.
//
// The path is kept once, with backslashes; each folder is a leading part of it, so that a chain
// of thousands of folders costs no more than the path and one number per folder.
class FolderChain {
 public:
  explicit FolderChain(std::string_view path);

  std::size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }
  // The folder's full path.
  std::string_view operator[](std::size_t folder) const {
    return std::string_view(path_).substr(0, ends_[folder]);
  }
  // What the folder adds to the one above it (the first folder: with the root).
  std::string_view Step(std::size_t folder) const;
  // The whole path, slashes made backslashes, repeated ones dropped.
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::vector<std::size_t> ends_;
};
