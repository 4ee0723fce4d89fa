#include "util/SnapDelete.h"

#include <map>

#include "util/Folders.h"
#include "vcl/ComRef.h"
#include "vcl/Handles.h"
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

// COM in a single-threaded apartment for the scope, unless the thread has it already (the GUI
// thread holds OLE for the whole run; a nested entry answers S_FALSE and is left as it was
// entered). IFileOperation works in such an apartment only, and the shell extensions that a
// delete may load (copy hooks, the bin's own) expect one, SHFileOperation's as well. An
// apartment's thread owes COM a message loop: a worker has none, but it keeps the apartment only
// for the operation, during which the shell's own dialogs run theirs, and every object of the
// apartment is released before it is left.
class ComApartment {
 public:
  ComApartment() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
  ~ComApartment() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
  // False when the thread is in the multithreaded apartment or COM cannot start.
  bool Usable() const { return SUCCEEDED(result_); }

 private:
  HRESULT result_;
};

// The file-system path of a shell item; empty when it has none.
std::wstring PathOfItem(IShellItem* item) {
  wchar_t* name = nullptr;
  if (!item || FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &name)) || !name) return {};
  std::wstring path(name);
  CoTaskMemFree(name);
  return path;
}

// Hears the shell's report on each deleted file, by the file's own path. It lives on the stack of
// the operation, which holds it only between Advise and Unadvise; the reference count is kept for
// form's sake.
class DeleteReportSink final : public IFileOperationProgressSink {
 public:
  struct Report {
    std::wstring path;
    ShellDeleteReport report;
  };
  std::vector<Report> reports;

  std::optional<ShellDeleteReport> ReportOn(const std::wstring& path) const {
    for (const Report& r : reports)
      if (CompareStringOrdinal(r.path.c_str(), -1, path.c_str(), -1, TRUE) == CSTR_EQUAL) return r.report;
    return std::nullopt;
  }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override {
    if (!object) return E_POINTER;
    if (id == IID_IUnknown || id == IID_IFileOperationProgressSink) {
      *object = static_cast<IFileOperationProgressSink*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override { return --references_; }

  HRESULT STDMETHODCALLTYPE PostDeleteItem(DWORD, IShellItem* item, HRESULT result,
                                           IShellItem* newlyCreated) override {
    reports.push_back(
        {PathOfItem(item), ShellDeleteReport{static_cast<std::int32_t>(result), newlyCreated != nullptr}});
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE StartOperations() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE FinishOperations(HRESULT) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE PreRenameItem(DWORD, IShellItem*, LPCWSTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE PostRenameItem(DWORD, IShellItem*, LPCWSTR, HRESULT, IShellItem*) override {
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE PreMoveItem(DWORD, IShellItem*, IShellItem*, LPCWSTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE PostMoveItem(DWORD, IShellItem*, IShellItem*, LPCWSTR, HRESULT,
                                         IShellItem*) override {
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE PreCopyItem(DWORD, IShellItem*, IShellItem*, LPCWSTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE PostCopyItem(DWORD, IShellItem*, IShellItem*, LPCWSTR, HRESULT,
                                         IShellItem*) override {
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE PreDeleteItem(DWORD, IShellItem*) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE PreNewItem(DWORD, IShellItem*, LPCWSTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE PostNewItem(DWORD, IShellItem*, LPCWSTR, LPCWSTR, DWORD, HRESULT,
                                        IShellItem*) override {
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE UpdateProgress(UINT, UINT) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE ResetTimer() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE PauseTimer() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE ResumeTimer() override { return S_OK; }

 private:
  ULONG references_ = 1;
};

// The sink joined to the operation for the scope.
class AdvisedSink {
 public:
  AdvisedSink(IFileOperation* operation, IFileOperationProgressSink* sink) : operation_(operation) {
    if (FAILED(operation_->Advise(sink, &cookie_))) cookie_ = 0;
  }
  ~AdvisedSink() {
    if (cookie_) operation_->Unadvise(cookie_);
  }
  AdvisedSink(const AdvisedSink&) = delete;
  AdvisedSink& operator=(const AdvisedSink&) = delete;
  bool Advised() const { return cookie_ != 0; }

 private:
  IFileOperation* operation_;
  DWORD cookie_ = 0;
};

// The bin's own settings for the volume, under the volume's GUID.
bool BinSwitchedOn(const std::wstring& root) {
  wchar_t volumeName[64] = {};  // "\\?\Volume{GUID}\"
  if (!GetVolumeNameForVolumeMountPointW(root.c_str(), volumeName, 64)) return true;
  const std::wstring name(volumeName);
  const std::size_t open = name.find(L'{'), close = name.find(L'}');
  if (open == std::wstring::npos || close == std::wstring::npos || close < open) return true;
  const std::wstring key = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\BitBucket\\Volume\\" +
                           name.substr(open, close - open + 1);
  const auto dword = [&](const wchar_t* value) -> std::optional<std::uint32_t> {
    DWORD data = 0, size = sizeof data;
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), value, RRF_RT_REG_DWORD, nullptr, &data, &size) !=
        ERROR_SUCCESS)
      return std::nullopt;
    return data;
  };
  return RecycleBinTakesFiles(dword(L"NukeOnDelete"), dword(L"MaxCapacity"));
}

bool VolumeRootHasRecycleBin(const std::wstring& root) {
  // A bin the shell cannot count is taken as none: the user is asked rather than told a move
  // that may not happen (Wine counts its bin only while the desktop's trash folder exists).
  return !root.empty() && GetDriveTypeW(root.c_str()) == DRIVE_FIXED && RecycleBinItems(root) >= 0 &&
         BinSwitchedOn(root);
}

}  // namespace

bool VolumeHasRecycleBin(const std::string& path) {
  return VolumeRootHasRecycleBin(VolumeRoot(vcl::ToWide(path)));
}

std::optional<std::vector<RecycleResult>> RecycleByFileOperation(HWND owner,
                                                                 const std::vector<std::string>& paths) {
  const ComApartment com;
  if (!com.Usable()) return std::nullopt;
  vcl::ComRef<IFileOperation> operation;
  if (FAILED(CoCreateInstance(CLSID_FileOperation, nullptr, CLSCTX_ALL, IID_IFileOperation, operation.Out())))
    return std::nullopt;
  // Windows before 8 does not know FOFX_RECYCLEONDELETE; FOF_ALLOWUNDO alone recycles there.
  if (FAILED(operation->SetOperationFlags(kFileOperationFlags)) &&
      FAILED(operation->SetOperationFlags(kRecycleFlags)))
    return std::nullopt;
  if (owner && FAILED(operation->SetOwnerWindow(owner))) return std::nullopt;
  DeleteReportSink sink;
  const AdvisedSink advised(operation.get(), &sink);
  if (!advised.Advised()) return std::nullopt;  // no report to be had: E_NOTIMPL under Wine 8

  // Every file in one operation: one progress, one undo entry, and the user's Cancel ends it.
  std::vector<RecycleResult> results(paths.size(), RecycleResult::Failed);
  std::vector<bool> queued(paths.size(), false);
  bool any = false;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    vcl::ComRef<IShellItem> item;
    // Gone meanwhile, or no name the shell takes: that file is left as it is, and failed.
    if (FAILED(
            SHCreateItemFromParsingName(vcl::ToWide(paths[i]).c_str(), nullptr, IID_IShellItem, item.Out())))
      continue;
    if (FAILED(operation->DeleteItem(item.get(), nullptr))) {
      if (!any) return std::nullopt;  // the shell takes no item at all: the other way then
      continue;
    }
    queued[i] = any = true;
  }
  if (!any) return results;
  const HRESULT performed = operation->PerformOperations();
  if (performed == E_NOTIMPL) return std::nullopt;
  BOOL aborted = FALSE;
  if (FAILED(operation->GetAnyOperationsAborted(&aborted))) aborted = FALSE;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (!queued[i]) continue;
    const std::wstring wide = vcl::ToWide(paths[i]);
    results[i] = RecycleResultOf(sink.ReportOn(wide), PathExists(paths[i]), aborted || FAILED(performed));
  }
  return results;
}

std::vector<RecycleResult> RecycleBySHFileOperation(HWND owner, const std::vector<std::string>& paths) {
  std::vector<RecycleResult> results(paths.size(), RecycleResult::Failed);
  // The bins' counts before and after tell how many of the files that went went there.
  std::map<std::wstring, long long> binBefore;
  std::wstring from;  // the paths one after another, each ended by a null, the list by another
  std::vector<std::wstring> roots(paths.size());
  std::vector<bool> handed(paths.size(), false);
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (!PathExists(paths[i])) continue;  // gone meanwhile: nothing to say about the bin
    handed[i] = true;
    const std::wstring wide = vcl::ToWide(paths[i]);
    roots[i] = VolumeRoot(wide);
    if (!binBefore.count(roots[i])) binBefore[roots[i]] = RecycleBinItems(roots[i]);
    from += wide;
    from += L'\0';
  }
  if (from.empty()) return results;
  from += L'\0';
  SHFILEOPSTRUCTW operation{};
  operation.hwnd = owner;
  operation.wFunc = FO_DELETE;
  operation.pFrom = from.c_str();
  operation.fFlags = kRecycleFlags;
  const int result = SHFileOperationW(&operation);
  std::map<std::wstring, std::vector<std::size_t>> goneOnVolume;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (!handed[i]) continue;
    if (PathExists(paths[i]))
      results[i] = operation.fAnyOperationsAborted ? RecycleResult::Kept : RecycleResult::Failed;
    else if (result == 0 || operation.fAnyOperationsAborted)
      goneOnVolume[roots[i]].push_back(i);
  }
  for (const auto& [root, gone] : goneOnVolume) {
    const GoneFiles split =
        SplitGoneByBinCount(static_cast<int>(gone.size()), binBefore[root], RecycleBinItems(root));
    for (std::size_t k = 0; k < gone.size(); ++k)
      results[gone[k]] =
          static_cast<int>(k) < split.recycled ? RecycleResult::Recycled : RecycleResult::Deleted;
  }
  return results;
}

std::vector<RecycleResult> MoveToRecycleBin(HWND owner, const std::vector<std::string>& paths) {
  const ComApartment com;  // for either way, the fallback's shell extensions too
  if (std::optional<std::vector<RecycleResult>> reported = RecycleByFileOperation(owner, paths))
    return *reported;
  return RecycleBySHFileOperation(owner, paths);
}

SnapDeletePlan PlanSnapDelete(const std::vector<std::string>& paths) {
  return PlanSnapDelete(
      paths, [](const std::string& path) { return vcl::FromWide(VolumeRoot(vcl::ToWide(path))); },
      [](const std::string& root) { return VolumeRootHasRecycleBin(vcl::ToWide(root)); });
}

ConfirmedSnapDelete ConfirmSnapDelete(
    SnapDeletePlan plan, const std::function<bool(const std::string& question, bool forGood)>& ask) {
  ConfirmedSnapDelete confirmed;
  confirmed.unmoved.refused = static_cast<int>(plan.refused.size());
  if (!plan.toRecycleBin.empty()) {
    if (ask(RecycleQuestion(plan.toRecycleBin), false))
      confirmed.toRecycleBin = std::move(plan.toRecycleBin);
    else
      confirmed.unmoved.kept += static_cast<int>(plan.toRecycleBin.size());
  }
  if (!plan.forGood.empty()) {
    if (ask(DeleteForGoodQuestion(plan.forGood), true))
      confirmed.forGood = std::move(plan.forGood);
    else
      confirmed.unmoved.kept += static_cast<int>(plan.forGood.size());
  }
  return confirmed;
}

SnapDeleteOutcome CarryOutSnapDelete(HWND owner, const ConfirmedSnapDelete& confirmed) {
  SnapDeleteOutcome outcome = confirmed.unmoved;
  if (!confirmed.toRecycleBin.empty()) {
    for (const RecycleResult result : MoveToRecycleBin(owner, confirmed.toRecycleBin)) {
      switch (result) {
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
  for (const std::string& path : confirmed.forGood) {
    if (DeleteFileW(vcl::ToWide(path).c_str()))
      ++outcome.deleted;
    else
      ++outcome.failed;
  }
  return outcome;
}

SnapDeleteOutcome DeleteSnaps(HWND owner, const std::vector<std::string>& paths,
                              const std::function<bool(const std::string& question, bool forGood)>& ask) {
  return CarryOutSnapDelete(owner, ConfirmSnapDelete(PlanSnapDelete(paths), ask));
}
