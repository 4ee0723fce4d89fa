#include "util/FolderPath.h"

namespace {

bool IsSlash(char c) {
  return c == '\\' || c == '/';
}

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool StartsWithNoCase(std::string_view text, std::string_view start) {
  if (text.size() < start.size()) return false;
  for (std::size_t i = 0; i < start.size(); ++i)
    if (Upper(text[i]) != Upper(start[i])) return false;
  return true;
}

// The end of the root part that follows `from`, after `parts` more names: "server\share\" is two.
std::size_t AfterNames(const std::string& path, std::size_t from, int parts) {
  std::size_t end = from;
  for (int i = 0; i < parts; ++i) {
    end = path.find('\\', end);
    if (end == std::string::npos) return path.size();
    ++end;
  }
  return end;
}

// The length of the root at the start of the path, slashes already turned into backslashes.
std::size_t RootLength(const std::string& path) {
  if (path.size() >= 2 && path[1] == ':') return path.size() >= 3 && path[2] == '\\' ? 3 : 2;
  if (path.rfind("\\\\?\\", 0) == 0 || path.rfind("\\\\.\\", 0) == 0) {
    // Paths the system takes as they are: \\?\UNC\server\share\, \\?\D:\, \\?\Volume{...}\.
    const std::string_view rest = std::string_view(path).substr(4);
    if (StartsWithNoCase(rest, "UNC\\")) return AfterNames(path, 8, 2);
    if (rest.size() >= 2 && rest[1] == ':') return rest.size() >= 3 && rest[2] == '\\' ? 7 : 6;
    return AfterNames(path, 4, 1);
  }
  if (path.rfind("\\\\", 0) == 0) return AfterNames(path, 2, 2);  // \\server\share\ is the root
  return !path.empty() && path[0] == '\\' ? 1 : 0;
}

}  // namespace

FolderChain::FolderChain(std::string_view path) {
  path_.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    const char c = IsSlash(path[i]) ? '\\' : path[i];
    // Repeated slashes count as one, except the two that begin a network path.
    if (c == '\\' && i >= 2 && !path_.empty() && path_.back() == '\\') continue;
    path_ += c;
  }
  std::size_t start = RootLength(path_);
  while (start < path_.size()) {
    std::size_t end = path_.find('\\', start);
    if (end == std::string::npos) end = path_.size();
    if (end > start) ends_.push_back(end);
    start = end + 1;
  }
}

std::string_view FolderChain::Step(std::size_t folder) const {
  const std::size_t from = folder == 0 ? 0 : ends_[folder - 1];
  return std::string_view(path_).substr(from, ends_[folder] - from);
}
