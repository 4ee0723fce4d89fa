#include "components/FolderPreset.h"

#include "base/Utf16.h"

std::optional<std::u16string> FolderPresetPath(std::string_view folder) {
  if (!folder.empty() && folder.back() == '\\') folder.remove_suffix(1);
  std::u16string path = Utf8ToUtf16(folder);
  if (path.size() >= kFolderPathUnits) return std::nullopt;
  return path;
}
