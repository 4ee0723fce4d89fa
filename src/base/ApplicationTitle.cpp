#include "base/ApplicationTitle.h"

namespace vcl {

namespace {
std::string& Title() {
  static std::string title;
  return title;
}
}  // namespace

void SetApplicationTitle(const std::string& title) {
  Title() = title;
}

const std::string& GetApplicationTitle() {
  return Title();
}

}  // namespace vcl
