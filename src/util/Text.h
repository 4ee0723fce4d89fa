#pragma once

#include <string>
#include <string_view>

// The text without leading and trailing blanks and control characters.
std::string TrimBlanks(std::string_view text);

// Comparisons in which the ASCII letters A-Z and a-z count as the same.
bool EqualsIgnoringAsciiCase(std::string_view text, std::string_view other);
bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix);
