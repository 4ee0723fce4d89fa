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

// Sorts full paths by where they can go. volumeOf names the volume that holds a path;
// hasRecycleBin tells for one volume, and is asked once per volume.
SnapDeletePlan PlanSnapDelete(const std::vector<std::string>& paths,
                              const std::function<std::string(const std::string& path)>& volumeOf,
                              const std::function<bool(const std::string& volume)>& hasRecycleBin);

// Whether a volume's Recycle Bin takes files, from its settings in the registry (NukeOnDelete and
// MaxCapacity in megabytes, under Explorer\BitBucket\Volume\{id}): "Don't move files to the
// Recycle Bin. Remove files immediately when deleted" or a size of 0 switch it off, and the
// shell would then delete for good, asking once per file.
bool RecycleBinTakesFiles(std::optional<std::uint32_t> nukeOnDelete,
                          std::optional<std::uint32_t> maxCapacity);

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
  std::int32_t result = 0;    // the file's HRESULT
  bool newlyCreated = false;  // psiNewlyCreated: the item now in the Recycle Bin; none when deleted for good
};

// What became of one file. With the shell's report: a file that is gone after a success code
// went to the bin when the shell names its new item there and was deleted for good when it names
// none; a file still there was kept when the user cancelled or the shell skipped it (a success
// code other than S_OK), and failed otherwise (an error, or S_OK said of a file that stayed).
// Without one: a file still there was kept when the operation was aborted, and failed otherwise;
// a file gone without a word counts as deleted for good, never as a move to the bin that may not
// have happened.
RecycleResult RecycleResultOf(const std::optional<ShellDeleteReport>& report, bool stillThere, bool aborted);

// The files of one volume that a delete without reports (SHFileOperation) made go, split by how
// much the volume's bin grew meanwhile: as many went to the bin as it holds more items, the rest
// for good. An unknown count calls them all deleted for good.
struct GoneFiles {
  int recycled = 0;
  int deleted = 0;
};
GoneFiles SplitGoneByBinCount(int gone, long long binItemsBefore, long long binItemsAfter);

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
