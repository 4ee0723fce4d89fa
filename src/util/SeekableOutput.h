#pragma once

// A file being written that its writer may go back in, as a zip writer does to fill in an
// entry's sizes once its data is written. Portable: the Windows file is util/FileReplacing.h's,
// the tests' one lives in memory.

#include <cstdint>
#include <string_view>

class SeekableOutput {
 public:
  virtual ~SeekableOutput() = default;
  // Writes all the bytes at the position, which moves past them; raises vcl::Exception
  // ("<operation>: ...") when they cannot be written.
  virtual void Write(std::string_view bytes) = 0;
  // Moves the position to offset bytes from the start, within what was written.
  virtual void Seek(std::uint64_t offset) = 0;
  virtual std::uint64_t Position() const = 0;
};
