#include "util/SnapDelete.h"

#include "util/Folders.h"
#include "vcl/ComRef.h"
#include "vcl/Handles.h"
#include "vcl/WideText.h"

static_assert(kTsfDeleteRecycleIfPossible == TSF_DELETE_RECYCLE_IF_POSSIBLE);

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
// thread holds OLE for the whole run). IFileOperation works in such an apartment only.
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

// Hears the shell's report on the deleted file. It lives on the stack of the operation, which
// holds it only between Advise and Unadvise; the reference count is kept for form's sake.
class DeleteReportSink final : public IFileOperationProgressSink {
 public:
  std::optional<ShellDeleteReport> report;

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

  HRESULT STDMETHODCALLTYPE PostDeleteItem(DWORD flags, IShellItem*, HRESULT result,
                                           IShellItem* newlyCreated) override {
    report = ShellDeleteReport{flags, static_cast<std::int32_t>(result), newlyCreated != nullptr};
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

}  // namespace

bool VolumeHasRecycleBin(const std::string& path) {
  const std::wstring root = VolumeRoot(vcl::ToWide(path));
  // A bin the shell cannot count is taken as none: the user is asked rather than told a move
  // that may not happen (Wine counts its bin only while the desktop's trash folder exists).
  return !root.empty() && GetDriveTypeW(root.c_str()) == DRIVE_FIXED && RecycleBinItems(root) >= 0;
}

std::optional<RecycleResult> RecycleByFileOperation(HWND owner, const std::string& path) {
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

  const std::wstring wide = vcl::ToWide(path);
  vcl::ComRef<IShellItem> item;
  if (FAILED(SHCreateItemFromParsingName(wide.c_str(), nullptr, IID_IShellItem, item.Out())))
    return RecycleResult::Failed;  // gone meanwhile, or no name the shell takes: nothing touched
  if (FAILED(operation->DeleteItem(item.get(), nullptr))) return std::nullopt;
  const HRESULT performed = operation->PerformOperations();
  if (performed == E_NOTIMPL) return std::nullopt;
  BOOL aborted = FALSE;
  if (FAILED(operation->GetAnyOperationsAborted(&aborted))) aborted = FALSE;
  return RecycleResultOf(sink.report, PathExists(path), aborted || FAILED(performed));
}

RecycleResult RecycleBySHFileOperation(HWND owner, const std::string& path) {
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

RecycleResult MoveToRecycleBin(HWND owner, const std::string& path) {
  if (const std::optional<RecycleResult> reported = RecycleByFileOperation(owner, path)) return *reported;
  return RecycleBySHFileOperation(owner, path);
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
