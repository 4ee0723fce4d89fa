#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// What the Delete key on "All snaps" does with the selected files, decided before anything is
// touched, and what is told afterwards. Nothing is ever removed for good without a question.

struct SnapDeletePlan {
  std::vector<std::string> toRecycleBin;  // on a volume with a Recycle Bin
  std::vector<std::string> forGood;       // no Recycle Bin there: only after the user agrees
  std::vector<std::string> refused;       // a name the listing could not read exactly
};

// Sorts full paths by where they can go; hasRecycleBin tells for one path.
SnapDeletePlan PlanSnapDelete(const std::vector<std::string>& paths,
                              const std::function<bool(const std::string&)>& hasRecycleBin);

// A name that came out of the listing with U+FFFD in it, the stand-in for UTF-16 that does not
// convert (a lone surrogate): it might name another file than the one listed.
bool NameIsInexact(const std::string& path);

// The question before anything moves, with every full path (the first 10, then a count).
std::string RecycleQuestion(const std::vector<std::string>& paths);
// The question for files that cannot go to the Recycle Bin.
std::string DeleteForGoodQuestion(const std::vector<std::string>& paths);

// What became of one file handed to the shell.
enum class RecycleResult { Recycled, Deleted, Kept, Failed };

// The shell's own report on one deleted file (IFileOperationProgressSink::PostDeleteItem).
struct ShellDeleteReport {
  std::uint32_t flags = 0;    // the transfer's flags as the delete ended (TRANSFER_SOURCE_FLAGS)
  std::int32_t result = 0;    // the file's HRESULT
  bool newlyCreated = false;  // the shell names an item the delete made: the file in the Recycle Bin
};
// TSF_DELETE_RECYCLE_IF_POSSIBLE: the delete went by the Recycle Bin (the shell clears it when
// a file is deleted for good instead, after its warning).
inline constexpr std::uint32_t kTsfDeleteRecycleIfPossible = 0x80;

// What became of one file. With the shell's report: moved to the bin only when the report says
// so twice (the bin's flag and the new item), deleted for good on any other success, kept when
// the user cancelled or the shell skipped it, failed otherwise; a report of success for a file
// that is still there is a failure. Without one: a file still there was kept when the operation
// was aborted, and failed otherwise; a file gone without a word counts as deleted for good,
// never as a move to the bin that may not have happened.
RecycleResult RecycleResultOf(const std::optional<ShellDeleteReport>& report, bool stillThere, bool aborted);

// What became of the files, counted.
struct SnapDeleteOutcome {
  int recycled = 0;
  int deleted = 0;  // for good
  int kept = 0;     // the user said no
  int failed = 0;
  int refused = 0;
};

// "Moved 2 screenshots to the Recycle Bin, deleted 1 for good, kept 1, 1 failed"; empty when
// nothing was asked for.
std::string SnapDeleteOutcomeText(const SnapDeleteOutcome& outcome);
