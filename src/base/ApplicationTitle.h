#pragma once

#include <string>

namespace vcl {

// The application's title: the caption of its message boxes and the name under which the
// settings are kept. Set once at start, before any window exists.
void SetApplicationTitle(const std::string& title);
const std::string& GetApplicationTitle();

}  // namespace vcl
