#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

// Windows 8 and later keep, beside each Run value, whether the user switched that program off
// in Task Manager or in Settings' Startup page: a REG_BINARY value of the same name under
// HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\StartupApproved\Run. Its first byte
// is even while the program may start (02, 06) and odd once switched off (03, 07, followed by
// the time of switching off). No value means nobody switched it off.

// Whether the stored bytes, when there are any, say the program may not start.
bool StartupApprovalDisabled(std::optional<std::span<const std::uint8_t>> stored);

// What Windows itself writes when a program is switched on again.
inline constexpr std::array<std::uint8_t, 12> kStartupApprovalEnabled = {0x02};
