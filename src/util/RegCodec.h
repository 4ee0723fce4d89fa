#pragma once

// How the settings store names its key and encodes its values as text. Portable: the
// registry access itself is in Reg.h.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Reg {

// The key name for an application title: the text before the first "-", without leading
// and trailing blanks (spaces and control characters). "Glimpso - test" gives "Glimpso".
// An empty result raises vcl::Exception("<operation>: Application title must be set").
std::string KeyName(std::string_view title, std::string_view operation);

// "Software\" and the key name, relative to HKEY_CURRENT_USER.
std::string KeyPath(std::string_view title, std::string_view operation);

// Decimal digits with a leading "-" when negative; no plus sign, leading zeros or blanks.
std::string FormatInt(std::int32_t value);

// Accepts exactly an optional "-" followed by one or more ASCII digits whose value fits in
// 32 signed bits. Leading zeros are allowed ("007" is 7, "-0" is 0); blanks, a plus sign,
// hexadecimal and anything after the digits are not.
std::optional<std::int32_t> ParseInt(std::string_view text);

// "true" or "false".
std::string FormatBool(bool value);

// The whole text equal to "true" or "false" without regard to case; nothing else.
std::optional<bool> ParseBool(std::string_view text);

}  // namespace Reg
