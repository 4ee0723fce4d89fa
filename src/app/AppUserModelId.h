#pragma once

// The identity under which Windows 7 and later group this program's windows and show its
// notifications (with its name and icon): the same as on the installer's Start menu shortcut.
inline constexpr wchar_t kAppUserModelId[] = L"Glimpso.Glimpso";

// Sets it for this process, before any window is made. Quietly nothing where Windows has no
// such call (it is looked up, not imported).
void SetAppUserModelId();
