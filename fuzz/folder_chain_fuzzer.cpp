// The chain of folders that creating the screenshot folder walks, for any path text: each folder
// is a longer path than the one above it and starts with it, uses backslashes only, and never
// ends in one.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "util/FolderPath.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> chain = FolderChain(path);
  for (std::size_t i = 0; i < chain.size(); ++i) {
    const std::string& folder = chain[i];
    if (folder.empty() || folder.back() == '\\' || folder.find('/') != std::string::npos) __builtin_trap();
    if (i > 0 &&
        (folder.size() <= chain[i - 1].size() || folder.compare(0, chain[i - 1].size(), chain[i - 1]) != 0 ||
         folder[chain[i - 1].size()] != '\\'))
      __builtin_trap();
  }
  if (chain.size() > size) __builtin_trap();
  return 0;
}
