#pragma once

// Writing a whole file so that a reader never sees half of it: the bytes go to a temporary file
// beside the target, which then replaces the target in one step.

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "util/SeekableOutput.h"
#include "vcl/Handles.h"

// A file written in its target's place: the bytes go to a temporary file beside the target
// (created at once, "<target>.<process>-<tick>.tmp"), which replaces the target in one step at
// Commit, as WriteFileReplacing below does. Destroyed without Commit, the temporary file goes and
// the target stays as it was. Any thread.
class ReplacingFile final : public SeekableOutput {
 public:
  ReplacingFile(const std::string& path, const std::string& operation);
  ~ReplacingFile() override;
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  void Write(std::string_view bytes) override;
  void Seek(std::uint64_t offset) override;
  std::uint64_t Position() const override { return position_; }
  // Writes the file through and puts it in place of the target.
  void Commit();

 private:
  std::string failing_;  // "<operation>: cannot write '<path>'"
  std::wstring target_, temporary_;
  vcl::UniqueFile file_;
  std::uint64_t position_ = 0;
  bool placed_ = false;
};

// Writes bytes to path through a temporary file in the same folder. An existing file is
// replaced with ReplaceFileW, which keeps its attributes (hidden, read-only left aside), its
// security and its creation time; a sharing violation (a virus scanner or an indexer holding
// the file for a moment) is tried again a few times within a second. Stops, leaving the target
// as it was and no temporary file, when cancel is set between two megabytes. The temporary
// file's name is kept in the registry while it exists, so that one left by a process ended in
// the middle is removed at the next start (RemoveLeftTemporaryFile). Raises vcl::Exception
// "<operation>: cannot write '<path>' ..." with the system's reason.
void WriteFileReplacing(const std::string& path, const std::string& bytes, const std::string& operation,
                        const std::atomic<bool>* cancel = nullptr);

// Deletes the temporary file that WriteFileReplacing left when its process ended before it
// had finished (the end of a Windows session waits for no share). At start, before any write.
void RemoveLeftTemporaryFile();

// Whether a failed replace is worth trying again: the error a file held open by another
// program gives, within the tries allowed (attempt counts from 1).
bool RetryReplace(DWORD error, int attempt);
inline constexpr int kReplaceTries = 5;
inline constexpr DWORD kReplaceRetryMs = 200;
