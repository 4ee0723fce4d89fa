#pragma once

#include <optional>
#include <string>

// The host's paths of Windows paths, as Wine names them (kernel32's wine_get_unix_file_name).

// True under Wine, where the host's paths are known.
bool HostPathsKnown();
// Nothing on Windows, or for a path the host cannot name.
std::optional<std::string> WineUnixPath(const std::wstring& windowsPath);
