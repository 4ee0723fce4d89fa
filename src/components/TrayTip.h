#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The tooltip buffer of the first notify-icon layout holds 64 UTF-16 units with the terminator.
constexpr std::size_t kTrayTipMaxUnits = 63;

// The tray tooltip for a hint: the hint itself when it fits, otherwise its longest start that
// fits together with "...", cut between characters (never inside a surrogate pair).
std::u16string TrayTipText(std::string_view hint);
