#include "forms/SaveMapDialog.h"

#include <shlobj.h>
#include <shobjidl.h>

#include <atomic>
#include <cstdio>

#include "base/Exception.h"
#include "vcl/ComRef.h"
#include "vcl/WideText.h"

namespace {

// A text of the shell's task allocator.
class ShellText {
 public:
  ~ShellText() { CoTaskMemFree(text_); }
  PWSTR* Out() { return &text_; }
  std::string Utf8() const { return text_ ? vcl::FromWide(text_) : std::string(); }

 private:
  PWSTR text_ = nullptr;
};

std::string HexCode(HRESULT result) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(result));
  return text;
}

void Check(HRESULT result, const char* what) {
  if (FAILED(result))
    throw vcl::Exception(std::string("Save map: ") + what + " failed (error " + HexCode(result) + ")");
}

// Closes the dialog shown on this thread, as cancelled, soon after another thread asks: a timer
// of the thread, whose callback the dialog's own loop dispatches, checks the flag, and calls
// IFileDialog::Close, which is for such a callback of the dialog's thread. A question over the
// dialog (its overwrite prompt) runs a loop of its own: it is answered No first.
class CloseWhenAsked {
 public:
  CloseWhenAsked(IFileDialog& dialog, const std::atomic<bool>& asked) : dialog_(dialog), asked_(asked) {
    current_ = this;
    timer_ = SetTimer(nullptr, 0, kCheckMs, &Check);
  }
  ~CloseWhenAsked() {
    if (timer_) KillTimer(nullptr, timer_);
    current_ = nullptr;
  }
  CloseWhenAsked(const CloseWhenAsked&) = delete;
  CloseWhenAsked& operator=(const CloseWhenAsked&) = delete;

 private:
  static constexpr UINT kCheckMs = 50;

  static void CALLBACK Check(HWND, UINT, UINT_PTR, DWORD) {
    CloseWhenAsked* self = current_;
    if (!self || !self->asked_) return;
    HWND window = nullptr;
    vcl::ComRef<IOleWindow> dialogWindow;
    if (SUCCEEDED(self->dialog_.QueryInterface(IID_IOleWindow, dialogWindow.Out())))
      dialogWindow->GetWindow(&window);
    EnumThreadWindows(GetCurrentThreadId(), &AnswerQuestion, reinterpret_cast<LPARAM>(window));
    if (!self->closed_) self->closed_ = SUCCEEDED(self->dialog_.Close(HRESULT_FROM_WIN32(ERROR_CANCELLED)));
  }
  // A message box of this thread's over the dialog: No, or Cancel where it has one.
  static BOOL CALLBACK AnswerQuestion(HWND window, LPARAM dialog) {
    if (window == reinterpret_cast<HWND>(dialog) || !IsWindowEnabled(window) || !IsWindowVisible(window))
      return TRUE;
    const int button = GetDlgItem(window, IDCANCEL) ? IDCANCEL : IDNO;
    if (const HWND control = GetDlgItem(window, button))
      PostMessageW(window, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(control));
    return TRUE;
  }

  static thread_local CloseWhenAsked* current_;
  IFileDialog& dialog_;
  const std::atomic<bool>& asked_;
  UINT_PTR timer_ = 0;
  bool closed_ = false;
};

thread_local CloseWhenAsked* CloseWhenAsked::current_ = nullptr;

}  // namespace

std::optional<SaveMapChoice> AskWhereToSaveMap(HWND owner, const std::string& folder, const std::string& name,
                                               const std::atomic<bool>& close) {
  vcl::ComRef<IFileSaveDialog> dialog;
  Check(CoCreateInstance(CLSID_FileSaveDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileSaveDialog,
                         dialog.Out()),
        "the save dialog");
  static const COMDLG_FILTERSPEC kTypes[] = {{L"Google Earth (*.kml)", L"*.kml"},
                                             {L"GPS exchange (*.gpx)", L"*.gpx"},
                                             {L"Google Earth archive (*.kmz)", L"*.kmz"}};
  static const MapFormat kTypeFormats[] = {MapFormat::Kml, MapFormat::Gpx, MapFormat::Kmz};
  Check(dialog->SetFileTypes(ARRAYSIZE(kTypes), kTypes), "the save dialog's types");
  Check(dialog->SetFileTypeIndex(1), "the save dialog's type");
  Check(dialog->SetDefaultExtension(L"kml"), "the save dialog's extension");
  Check(dialog->SetTitle(L"Save map"), "the save dialog's title");
  Check(dialog->SetFileName(vcl::ToWide(name).c_str()), "the save dialog's name");
  FILEOPENDIALOGOPTIONS options = 0;
  Check(dialog->GetOptions(&options), "the save dialog's options");
  Check(dialog->SetOptions(options | FOS_OVERWRITEPROMPT | FOS_PATHMUSTEXIST | FOS_FORCEFILESYSTEM |
                           FOS_NOCHANGEDIR),
        "the save dialog's options");
  // SetFolder, unlike SetDefaultFolder, wins over the folder the user saved to last.
  vcl::ComRef<IShellItem> start;
  if (SUCCEEDED(
          SHCreateItemFromParsingName(vcl::ToWide(folder).c_str(), nullptr, IID_IShellItem, start.Out())))
    dialog->SetFolder(start.get());
  HRESULT shown = HRESULT_FROM_WIN32(ERROR_CANCELLED);
  if (!close) {
    const CloseWhenAsked closer(*dialog.get(), close);
    shown = dialog->Show(owner);
  }
  if (shown == HRESULT_FROM_WIN32(ERROR_CANCELLED)) return std::nullopt;
  Check(shown, "the save dialog");
  vcl::ComRef<IShellItem> chosen;
  Check(dialog->GetResult(chosen.Slot()), "the save dialog's answer");
  ShellText path;
  Check(chosen->GetDisplayName(SIGDN_FILESYSPATH, path.Out()), "the chosen file's path");
  UINT type = 1;  // one-based
  dialog->GetFileTypeIndex(&type);
  return SaveMapChoice{
      path.Utf8(), type >= 1 && type <= ARRAYSIZE(kTypeFormats) ? kTypeFormats[type - 1] : MapFormat::Kml};
}
