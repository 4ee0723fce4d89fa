#pragma once

#include <windows.h>

#include <shellapi.h>

#include <functional>
#include <string>
#include <vector>

#include "util/SnapDeletePlan.h"

// The flags of a move to the Recycle Bin: undo kept and no question for the move itself (the
// user has been asked), but the shell's own warning where a file would be deleted for good
// instead (too large for the bin, say), and no progress window.
inline constexpr FILEOP_FLAGS kRecycleFlags =
    FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_WANTNUKEWARNING | FOF_SILENT;

// Whether the volume of a full path keeps a Recycle Bin that the shell can count: fixed drives
// do; network shares, removable and optical drives and RAM disks do not.
bool VolumeHasRecycleBin(const std::string& path);

// What became of one file handed to the shell with kRecycleFlags.
enum class RecycleResult { Recycled, Deleted, Kept, Failed };
RecycleResult MoveToRecycleBin(HWND owner, const std::string& path);

// Deletes the files at these full paths as planned: the Recycle Bin after one question, for
// good only after a second one. ask shows a question and tells whether the user said yes.
SnapDeleteOutcome DeleteSnaps(HWND owner, const std::vector<std::string>& paths,
                              const std::function<bool(const std::string& question, bool forGood)>& ask);
