#include "app/AppUserModelId.h"

#include <windows.h>

void SetAppUserModelId() {
  using SetId = HRESULT(WINAPI*)(PCWSTR);
  HMODULE shell = GetModuleHandleW(L"shell32.dll");
  if (!shell) shell = LoadLibraryW(L"shell32.dll");
  if (!shell) return;
  const auto set = reinterpret_cast<SetId>(
      reinterpret_cast<void*>(GetProcAddress(shell, "SetCurrentProcessExplicitAppUserModelID")));
  if (set) set(kAppUserModelId);
}
