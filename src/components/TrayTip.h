#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The tooltip buffer of the first notify-icon layout holds 64 UTF-16 units with the terminator.
constexpr std::size_t kTrayTipMaxUnits = 63;

// The text for one of the shell's fixed buffers of maxUnits UTF-16 units (terminator not
// counted): the text itself when it fits, otherwise its longest start that fits together with
// "...", cut between characters (never inside a surrogate pair).
std::u16string FitTrayText(std::string_view text, std::size_t maxUnits);

// The tray tooltip for a hint, fitted to the first layout's tip buffer.
std::u16string TrayTipText(std::string_view hint);

// The balloon's buffers (NOTIFYICONDATAW's szInfoTitle and szInfo).
constexpr std::size_t kTrayBalloonTitleMaxUnits = 63;
constexpr std::size_t kTrayBalloonTextMaxUnits = 255;
