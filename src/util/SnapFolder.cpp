#include "util/SnapFolder.h"

#include <cctype>
#include <string_view>
#include <vector>

namespace {

bool IsSlash(char c) {
  return c == '\\' || c == '/';
}

bool HasDrive(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]));
}

bool IsFullPath(std::string_view path) {
  if (HasDrive(path)) return path.size() >= 3 && IsSlash(path[2]);
  return path.size() >= 2 && IsSlash(path[0]) && IsSlash(path[1]);
}

// The root of a full path: "C:\" or "\\server\share\".
std::string RootOf(const std::string& path) {
  if (HasDrive(path)) return path.substr(0, 2) + "\\";
  std::size_t end = path.find_first_of("\\/", 2);
  if (end != std::string::npos) end = path.find_first_of("\\/", end + 1);
  return end == std::string::npos ? path + "\\" : path.substr(0, end + 1);
}

// base (a full path ending in a backslash) followed by the relative text, its "." and ".."
// steps taken out; ".." never climbs above the root.
std::string Join(const std::string& base, std::string_view relative) {
  const std::string root = RootOf(base);
  std::vector<std::string> steps;
  const auto addSteps = [&steps](std::string_view path) {
    std::size_t start = 0;
    while (start <= path.size()) {
      std::size_t end = path.find_first_of("\\/", start);
      if (end == std::string_view::npos) end = path.size();
      const std::string_view step = path.substr(start, end - start);
      if (step == "..") {
        if (!steps.empty()) steps.pop_back();
      } else if (!step.empty() && step != ".") {
        steps.emplace_back(step);
      }
      start = end + 1;
    }
  };
  addSteps(std::string_view(base).substr(root.size()));
  addSteps(relative);
  std::string folder = root;
  for (const std::string& step : steps) folder += step + "\\";
  // As typed: with a trailing backslash only when the text had one (or names the root).
  if (folder.size() > root.size() && !(!relative.empty() && IsSlash(relative.back()))) folder.pop_back();
  return folder;
}

}  // namespace

std::string AbsoluteFolder(const std::string& text, const std::string& programFolder) {
  if (IsFullPath(text)) return text;
  if (HasDrive(text)) {
    // "D:shots": on the program's own drive against the program's folder, else at that drive's root.
    const bool sameDrive =
        HasDrive(programFolder) && std::toupper(static_cast<unsigned char>(programFolder[0])) ==
                                       std::toupper(static_cast<unsigned char>(text[0]));
    return Join(sameDrive ? programFolder : text.substr(0, 2) + "\\", std::string_view(text).substr(2));
  }
  if (!text.empty() && IsSlash(text[0])) return Join(RootOf(programFolder), std::string_view(text).substr(1));
  return Join(programFolder, text);
}

bool FolderPathsTooLong(std::size_t folderUnits, std::size_t nameUnits, bool longPathsEnabled) {
  if (longPathsEnabled) return false;
  return folderUnits > kShortFolderLimit || folderUnits + 1 + nameUnits > kShortPathLimit;
}

std::string FolderPathsTooLongText(const std::string& folder) {
  return "Screenshot folder: The paths in this folder are too long for Windows, which takes " +
         std::to_string(kShortPathLimit) +
         " characters unless long paths are enabled; choose a shorter folder: " + folder;
}

std::string CloudOnlySnapsText(std::size_t count) {
  if (count == 0) return {};
  return std::to_string(count) + (count == 1 ? " snap" : " snaps") +
         " left out: only in the cloud, and reading them would download them. In Explorer, "
         "\"Always keep on this device\" on the folder lists them again";
}
