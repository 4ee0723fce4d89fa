#pragma once

#include <cstddef>
#include <string>

// The folder a folder text names. A text that is not a full path ("shots", ".\shots",
// "..\shots", "\shots", "D:shots", or nothing at all) is taken against the program's folder,
// never against the current folder, which is System32 when Windows starts the program. A full
// path ("D:\shots", "\\server\share\shots") is returned as it is.
// programFolder is a full path ending in a backslash.
std::string AbsoluteFolder(const std::string& text, const std::string& programFolder);

// The longest full path Windows takes unless long paths are enabled (MAX_PATH, less its null).
inline constexpr std::size_t kShortPathLimit = 259;
// The longest folder CreateDirectory makes then: room is left for an 8.3 name.
inline constexpr std::size_t kShortFolderLimit = 247;

// Whether Windows refuses the paths of files named with up to nameUnits UTF-16 units in a
// folder of folderUnits units: never where long paths are enabled.
bool FolderPathsTooLong(std::size_t folderUnits, std::size_t nameUnits, bool longPathsEnabled);
// What the user is told then.
std::string FolderPathsTooLongText(const std::string& folder);

// What the "All snaps" page says of the snapshots it left out because their data is only in
// the cloud (none to say when count is 0).
std::string CloudOnlySnapsText(std::size_t count);
