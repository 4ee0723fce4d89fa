#pragma once

// Settings of Windows itself that Glimpso reads or changes for the current user.

#include <cstdint>
#include <optional>

namespace SystemSettings {

// Whether the per-user Run key starts this program (its value "Glimpso" names this exe) and
// Task Manager has not switched that value off.
bool StartsWithWindows();
// Adds or removes the Run value, switching it on again where Task Manager had switched it off;
// false when the registry refused.
bool SetStartWithWindows(bool start);

// Whether PrintScreen opens the system's own screen-capture tool (Windows 11) instead of
// putting a picture of the desktop on the clipboard: the user's setting, or the build's default.
bool PrintScreenOpensCaptureTool();
// The user's setting PrintScreenKeyForSnippingEnabled; none when it was never changed.
std::optional<std::uint32_t> PrintScreenKeyValue();
// Whether this process may use paths longer than MAX_PATH: Windows 10 1607 and later, with
// long paths enabled for the machine and the program's manifest declaring itself aware.
bool LongPathsEnabled();
// The build number of the running Windows (22621 for Windows 11 22H2); 0 when unknown.
std::uint32_t WindowsBuild();

}  // namespace SystemSettings
