#pragma once

#include <windows.h>

#include <string>

#include "base/Exception.h"

namespace vcl {

// The system's text for an error code, without the trailing line break.
std::string SystemErrorText(DWORD code);

// An Exception for a failed Win32 call: "<operation>: <system text>".
Exception Win32Error(const std::string& operation, DWORD code = GetLastError());

}  // namespace vcl
