#include "util/FolderPath.h"

namespace {

bool IsSlash(char c) {
  return c == '\\' || c == '/';
}

// The length of the root at the start of the path, slashes already turned into backslashes.
std::size_t RootLength(const std::string& path) {
  if (path.size() >= 2 && path[1] == ':') return path.size() >= 3 && path[2] == '\\' ? 3 : 2;
  if (path.rfind("\\\\", 0) == 0) {
    // \\server\share: the share is part of the root.
    std::size_t end = path.find('\\', 2);
    if (end != std::string::npos) end = path.find('\\', end + 1);
    return end == std::string::npos ? path.size() : end + 1;
  }
  return !path.empty() && path[0] == '\\' ? 1 : 0;
}

}  // namespace

std::vector<std::string> FolderChain(const std::string& path) {
  std::string normal;
  normal.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    const char c = IsSlash(path[i]) ? '\\' : path[i];
    // Repeated slashes count as one, except the two that begin a network path.
    if (c == '\\' && i >= 2 && !normal.empty() && normal.back() == '\\') continue;
    normal += c;
  }
  std::vector<std::string> chain;
  std::size_t start = RootLength(normal);
  while (start < normal.size()) {
    std::size_t end = normal.find('\\', start);
    if (end == std::string::npos) end = normal.size();
    if (end > start) chain.push_back(normal.substr(0, end));
    start = end + 1;
  }
  return chain;
}
