#pragma once

#include <string>

#include "vcl/Handles.h"

// The chain viewer's log: one line per event, written through at once so that another
// process may read the file while the viewer runs.
class ViewerLog {
 public:
  explicit ViewerLog(const std::string& path);
  void Line(const std::string& text);

 private:
  vcl::UniqueFile file_;
};
