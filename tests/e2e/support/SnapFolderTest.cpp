#include "e2e/support/SnapFolderTest.h"

#include <cstdio>

namespace e2e {

std::string SnapFolderTest::SnapName(int number) const {
  char text[32];
  std::snprintf(text, sizeof text, "-%03d.jpg", number);
  return folder.File("Desk-" + UtcDate() + text);
}

}  // namespace e2e
