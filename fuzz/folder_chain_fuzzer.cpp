// The chain of folders that creating the screenshot folder walks, for any path text: each folder
// is a longer path than the one above it and starts with it, uses backslashes only, never ends in
// one, and is the folder above it with its own step added.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "util/FolderPath.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path(reinterpret_cast<const char*>(data), size);
  const FolderChain chain(path);
  for (std::size_t i = 0; i < chain.size(); ++i) {
    const std::string_view folder = chain[i];
    if (folder.empty() || folder.back() == '\\' || folder.find('/') != std::string_view::npos)
      __builtin_trap();
    const std::string_view above = i > 0 ? chain[i - 1] : std::string_view();
    if (i > 0 && (folder.size() <= above.size() || folder.substr(0, above.size()) != above ||
                  folder[above.size()] != '\\'))
      __builtin_trap();
    if (folder.substr(above.size()) != chain.Step(i)) __builtin_trap();
  }
  if (chain.size() > size || chain.Path().size() > size) __builtin_trap();
  return 0;
}
