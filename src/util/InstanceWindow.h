#pragma once

#include <string>

// Whether a top-level window is the main window of a running instance: its class is exactly
// className (case significant) and its title begins with titlePrefix, ASCII case ignored.
// An empty prefix matches any title.
bool IsRunningInstanceWindow(const std::string& windowClass, const std::string& windowTitle,
                             const std::string& className, const std::string& titlePrefix);
