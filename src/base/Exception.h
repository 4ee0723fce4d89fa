#pragma once

#include <stdexcept>
#include <string>

namespace vcl {

// The program's one error type. Its message begins with the operation that failed,
// e.g. "SaveToJpgFile: Error: Not a JPEG file".
class Exception : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace vcl
