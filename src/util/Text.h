#pragma once

#include <string>
#include <string_view>

// The text without leading and trailing blanks and control characters.
std::string TrimBlanks(std::string_view text);

// Windows-1252 text (the airport table's) as UTF-8, the program's own text. The five bytes
// that code page leaves undefined become U+FFFD.
std::string Windows1252ToUtf8(std::string_view text);

// Comparisons in which the ASCII letters A-Z and a-z count as the same.
bool EqualsIgnoringAsciiCase(std::string_view text, std::string_view other);
bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix);

// value with a fixed number of decimals and a point, whatever the locale; never "-0.000".
std::string FixedDecimals(double value, int decimals);
