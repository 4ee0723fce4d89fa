#include "util/InstanceWindow.h"

#include "util/Text.h"

bool IsRunningInstanceWindow(const std::string& windowClass, const std::string& windowTitle,
                             const std::string& className, const std::string& titlePrefix) {
  return windowClass == className && StartsWithIgnoringAsciiCase(windowTitle, titlePrefix);
}
