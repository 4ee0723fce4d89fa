#pragma once

// Settings of Windows itself that Glimpso reads or changes for the current user.

namespace SystemSettings {

// Whether the per-user Run key starts this program (its value "Glimpso" names this exe).
bool StartsWithWindows();
// Adds or removes the Run value; false when the registry refused.
bool SetStartWithWindows(bool start);

// Whether PrintScreen opens the system's own screen-capture tool (Windows 11) instead of
// putting a picture of the desktop on the clipboard.
bool PrintScreenOpensCaptureTool();

}  // namespace SystemSettings
