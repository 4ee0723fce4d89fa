#pragma once

#include <windows.h>

#include <string_view>

namespace vcl {

// The bytes of a resource of the program's own module. They stay valid for the whole run.
// A missing resource raises "Resource <name> not found".
std::string_view ResourceBytes(const char* name, const char* type);

}  // namespace vcl
