#pragma once

#include <string>
#include <string_view>

// The program's UTF-8 text and the UTF-16 of the Win32 W functions. Invalid sequences become
// the replacement character.
std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);
