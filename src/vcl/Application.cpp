#include "vcl/Application.h"

#include "base/ApplicationTitle.h"
#include "base/ErrorBoxText.h"
#include "vcl/Guarded.h"
#include "vcl/MessageBoxPlacement.h"
#include "vcl/WideText.h"

namespace vcl {

TApplication& Application() {
  static TApplication application;
  return application;
}

namespace {

// The show command the program was started with (nCmdShow of the start-up info).
int StartShowCommand() {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  GetStartupInfoW(&startup);
  return (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : SW_SHOWNORMAL;
}

}  // namespace

void ShowCurrentException() noexcept {
  try {
    throw;
  } catch (const std::exception& error) {
    try {
      Application().ShowException(error);
    } catch (...) {
      MessageBoxW(nullptr, L"Out of memory.", L"Error", MB_OK | MB_ICONERROR);
    }
  } catch (...) {
    MessageBoxW(nullptr, L"Unknown error.", ToWide(Application().Title()).c_str(), MB_OK | MB_ICONERROR);
  }
}

void TApplication::SetTitle(const std::string& title) {
  SetApplicationTitle(title);
}

const std::string& TApplication::Title() const {
  return GetApplicationTitle();
}

void TApplication::Adopt(std::unique_ptr<TForm> form) {
  if (!mainForm_) mainForm_ = form.get();
  form->SetOwner(this);
  forms_.push_back(std::move(form));
}

void TApplication::Run() {
  if (mainForm_ && !terminated_) {
    switch (StartShowCommand()) {
      case SW_SHOWMAXIMIZED:
        ShowWindow(mainForm_->Handle(), SW_SHOWMAXIMIZED);
        break;
      case SW_SHOWMINNOACTIVE:
        ShowWindow(mainForm_->Handle(), SW_SHOWMINNOACTIVE);
        Minimize();
        break;
      default:
        ShowWindow(mainForm_->Handle(), SW_SHOWNORMAL);
        SetForegroundWindow(mainForm_->Handle());
    }
  }
  MSG msg;
  while (!terminated_ && GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (!PreTranslate(msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  terminated_ = true;
}

bool TApplication::PreTranslate(MSG& msg) {
  HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
  auto* form = ObjectFromHandle<TForm>(root);
  if (!form) return false;
  if ((msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) && form->KeyPreview() && form->OnKeyDown) {
    WORD key = static_cast<WORD>(msg.wParam);
    TShiftState shift{GetKeyState(VK_SHIFT) < 0, (msg.lParam & (1 << 29)) != 0 || GetKeyState(VK_MENU) < 0,
                      GetKeyState(VK_CONTROL) < 0};
    const bool handled = Guarded(
        [&] {
          form->OnKeyDown(key, shift);
          return key == 0;
        },
        true);
    if (handled) return true;
  }
  // Tab and arrow navigation between the controls of a form.
  return IsDialogMessageW(root, &msg) != FALSE;
}

void TApplication::Terminate() {
  terminated_ = true;
  PostQuitMessage(0);
}

void TApplication::DestroyForms() {
  while (!forms_.empty()) forms_.pop_back();
  mainForm_ = nullptr;
}

void TApplication::Minimize() {
  if (mainForm_) ShowWindow(mainForm_->Handle(), SW_MINIMIZE);
  if (OnMinimize) OnMinimize();
}

void TApplication::Restore() {
  if (mainForm_) {
    ShowWindow(mainForm_->Handle(), IsIconic(mainForm_->Handle()) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(mainForm_->Handle());
  }
  if (OnRestore) OnRestore();
}

void TApplication::ShowException(const std::exception& error) {
  ShowMessageBox(ErrorBoxText(error.what()), MB_OK | MB_ICONERROR);
}

int TApplication::ShowMessageBox(const std::string& text, UINT flags, HWND owner,
                                 const std::string& caption) {
  if (!owner && mainForm_) owner = mainForm_->Handle();
  const MessageBoxPlacement placement = PlaceMessageBox(owner, flags);
  struct Open {
    int& count;
    explicit Open(int& boxes) : count(boxes) { ++count; }
    ~Open() { --count; }
  } open(openMessageBoxes_);
  return ::MessageBoxW(placement.owner, ToWide(text).c_str(),
                       ToWide(caption.empty() ? Title() : caption).c_str(), placement.flags);
}

std::string ProgramPath() {
  std::wstring path(32768, L'\0');  // the longest path Windows has
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  return FromWide(path);
}

}  // namespace vcl
