#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The folder browser's path buffer: MAX_PATH UTF-16 units, the terminator included.
constexpr std::size_t kFolderPathUnits = 260;

// The path the folder browser starts on for a preset folder: the folder without one trailing
// backslash. None when it does not fit the path buffer; the browser then opens without a
// preselection.
std::optional<std::u16string> FolderPresetPath(std::string_view folder);
