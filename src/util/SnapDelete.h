#pragma once

#include <windows.h>

#include <shellapi.h>
#include <shobjidl.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "util/SnapDeletePlan.h"

// The flags of a move to the Recycle Bin: undo kept and no question for the move itself (the
// user has been asked), but the shell's own warning where a file would be deleted for good
// instead (too large for the bin, say), and no progress window.
inline constexpr FILEOP_FLAGS kRecycleFlags =
    FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_WANTNUKEWARNING | FOF_SILENT;
// The same for IFileOperation, which also takes the Recycle Bin by its own name (Windows 8 on).
inline constexpr DWORD kFileOperationFlags = kRecycleFlags | FOFX_RECYCLEONDELETE;

// Whether the volume of a full path keeps a Recycle Bin that the shell can count and that takes
// files: fixed drives do, unless the user switched their bin off; network shares, removable and
// optical drives and RAM disks do not.
bool VolumeHasRecycleBin(const std::string& path);

// What became of each file handed to the shell with those flags, in one operation for all of
// them, as the shell reports it per file (IFileOperation with a progress sink) where it can.
std::vector<RecycleResult> MoveToRecycleBin(HWND owner, const std::vector<std::string>& paths);

// The same through IFileOperation alone; nothing when the shell has no working IFileOperation
// (Wine 8 answers E_NOTIMPL) or COM cannot be had on this thread, before any file is touched.
std::optional<std::vector<RecycleResult>> RecycleByFileOperation(HWND owner,
                                                                 const std::vector<std::string>& paths);
// The same through one SHFileOperation, for a shell without IFileOperation: it reports no more
// than whether the operation was aborted, so how many of the files that went went to the bin is
// read from each bin's count before and after (which another program may change meanwhile).
std::vector<RecycleResult> RecycleBySHFileOperation(HWND owner, const std::vector<std::string>& paths);

// What the user agreed to, asked before anything moves: the files for the bin and those for good,
// with what stays already counted (kept after a no, refused names).
struct ConfirmedSnapDelete {
  std::vector<std::string> toRecycleBin;
  std::vector<std::string> forGood;
  SnapDeleteOutcome unmoved;
};
// The plan for files at these full paths, from the volume each is on and whether that volume's
// Recycle Bin takes files: queries of the file system, the shell and the registry, which may take
// long (a large selection, a slow volume), so the window thread hands them to a worker. Any thread.
SnapDeletePlan PlanSnapDelete(const std::vector<std::string>& paths);
// The questions, on the thread of the window that asks: the Recycle Bin after one question, for
// good only after a second one. ask shows a question and tells whether the user said yes.
ConfirmedSnapDelete ConfirmSnapDelete(
    SnapDeletePlan plan, const std::function<bool(const std::string& question, bool forGood)>& ask);
// Moves and deletes what was agreed, on any thread: it may take long (a large selection, a slow
// volume), so the window thread hands it to a worker, which then holds a single-threaded COM
// apartment for the shell's work. The shell's own questions (a file too large for the bin, one in
// use) are owned by owner, which may be a window of another thread: that thread must go on
// answering the messages sent to its windows until this returns (never a bare wait or join).
SnapDeleteOutcome CarryOutSnapDelete(HWND owner, const ConfirmedSnapDelete& confirmed);

// All three in one go: deletes the files at these full paths as planned.
SnapDeleteOutcome DeleteSnaps(HWND owner, const std::vector<std::string>& paths,
                              const std::function<bool(const std::string& question, bool forGood)>& ask);
