#pragma once

#include <string>

namespace vcl {

// The text of the standard error box for an error message: the message, with a full stop
// added when its last character sorts after ".".
std::string ErrorBoxText(const std::string& message);

}  // namespace vcl
