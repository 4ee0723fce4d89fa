#pragma once

#include <string>

namespace vcl {

// The application's title, process-wide: caption of message boxes, name of the settings key.
void SetApplicationTitle(const std::string& title);
const std::string& GetApplicationTitle();

}  // namespace vcl
