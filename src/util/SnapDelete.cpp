#include "util/SnapDelete.h"

#include "util/Folders.h"
#include "vcl/WideText.h"

namespace {

// The root of the volume that holds the path ("C:\", "\\server\share\"); empty when unknown.
std::wstring VolumeRoot(const std::wstring& path) {
  wchar_t root[MAX_PATH] = {};
  if (!GetVolumePathNameW(path.c_str(), root, MAX_PATH)) return {};
  return root;
}

// The number of items in the Recycle Bin of the volume; -1 when the shell cannot tell.
long long RecycleBinItems(const std::wstring& root) {
  SHQUERYRBINFO info{};
  info.cbSize = sizeof info;
  if (root.empty() || FAILED(SHQueryRecycleBinW(root.c_str(), &info))) return -1;
  return info.i64NumItems;
}

}  // namespace

bool VolumeHasRecycleBin(const std::string& path) {
  const std::wstring root = VolumeRoot(vcl::ToWide(path));
  // A bin the shell cannot count is taken as none: the user is asked rather than told a move
  // that may not happen (Wine has none to count, and deletes for good).
  return !root.empty() && GetDriveTypeW(root.c_str()) == DRIVE_FIXED && RecycleBinItems(root) >= 0;
}

RecycleResult MoveToRecycleBin(HWND owner, const std::string& path) {
  if (!PathExists(path)) return RecycleResult::Failed;  // gone meanwhile: nothing to say about the bin
  std::wstring from = vcl::ToWide(path);
  const std::wstring root = VolumeRoot(from);
  from.append(2, L'\0');  // a list of one path, ended by an empty one
  const long long before = RecycleBinItems(root);
  SHFILEOPSTRUCTW operation{};
  operation.hwnd = owner;
  operation.wFunc = FO_DELETE;
  operation.pFrom = from.c_str();
  operation.fFlags = kRecycleFlags;
  const int result = SHFileOperationW(&operation);
  if (PathExists(path)) return operation.fAnyOperationsAborted ? RecycleResult::Kept : RecycleResult::Failed;
  if (result != 0) return RecycleResult::Failed;
  // Gone: into the bin, or for good after the shell's warning. The bin's count tells which.
  const long long after = RecycleBinItems(root);
  return before >= 0 && after >= 0 && after <= before ? RecycleResult::Deleted : RecycleResult::Recycled;
}

SnapDeleteOutcome DeleteSnaps(HWND owner, const std::vector<std::string>& paths,
                              const std::function<bool(const std::string& question, bool forGood)>& ask) {
  const SnapDeletePlan plan = PlanSnapDelete(paths, VolumeHasRecycleBin);
  SnapDeleteOutcome outcome;
  outcome.refused = static_cast<int>(plan.refused.size());
  if (!plan.toRecycleBin.empty()) {
    if (!ask(RecycleQuestion(plan.toRecycleBin), false)) {
      outcome.kept += static_cast<int>(plan.toRecycleBin.size());
    } else {
      for (const std::string& path : plan.toRecycleBin) {
        switch (MoveToRecycleBin(owner, path)) {
          case RecycleResult::Recycled:
            ++outcome.recycled;
            break;
          case RecycleResult::Deleted:
            ++outcome.deleted;
            break;
          case RecycleResult::Kept:
            ++outcome.kept;
            break;
          case RecycleResult::Failed:
            ++outcome.failed;
            break;
        }
      }
    }
  }
  if (!plan.forGood.empty()) {
    if (!ask(DeleteForGoodQuestion(plan.forGood), true)) {
      outcome.kept += static_cast<int>(plan.forGood.size());
    } else {
      for (const std::string& path : plan.forGood) {
        if (DeleteFileW(vcl::ToWide(path).c_str()))
          ++outcome.deleted;
        else
          ++outcome.failed;
      }
    }
  }
  return outcome;
}
