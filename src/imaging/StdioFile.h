#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace imaging {

struct StdioFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// A C runtime file stream that is closed when it goes out of scope.
using StdioFile = std::unique_ptr<std::FILE, StdioFileCloser>;

// Opens an existing file for binary reading; empty on failure.
StdioFile OpenForReading(const std::string& fileName);

// The size of the file behind the stream; empty when the system cannot tell.
std::optional<std::uint64_t> StreamSize(std::FILE* stream);

// Closes the stream, which writes what its buffer still holds: false when that or the close
// itself fails. The stream is gone either way.
bool CloseStream(StdioFile& file);

// Refused: the system denied access (a read-only file, the folder's permissions, or Windows
// Security's Controlled folder access guarding the folder).
enum class CreateResult { Created, AlreadyExists, Refused, Failed };

// What the user is told when a file could not be created, after the failing operation's own
// words: where access was refused, also where Windows lets the user allow Glimpso.
std::string CreateFailureText(const std::string& fileName, CreateResult result);

// Opens a file for binary writing. Not exclusive: an existing file is emptied. Exclusive: the
// file is created only if no file of that name exists (atomically, so two writers never share
// one), and AlreadyExists is reported otherwise.
StdioFile CreateForWriting(const std::string& fileName, bool exclusive, CreateResult& result);

}  // namespace imaging
