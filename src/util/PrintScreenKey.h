#pragma once

#include <cstdint>
#include <optional>

// The Windows build from which PrintScreen opens the system's screen capture by default
// (Windows 11 22H2), the setting then being absent from the registry until the user changes it.
inline constexpr std::uint32_t kCaptureToolDefaultBuild = 22621;

// Whether PrintScreen opens the system's capture tool, as Windows decides it: the user's value
// of PrintScreenKeyForSnippingEnabled when there is one, otherwise the default of the build.
bool PrintScreenKeyOpensCaptureTool(std::optional<std::uint32_t> storedValue, std::uint32_t windowsBuild);
