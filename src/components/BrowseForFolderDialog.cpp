#include "components/BrowseForFolderDialog.h"

#include <shlobj.h>

#include <optional>

#include "components/FolderPreset.h"
#include "vcl/Handles.h"
#include "vcl/WideText.h"

namespace {

struct ItemListTraits {
  static PIDLIST_ABSOLUTE Invalid() { return nullptr; }
  static void Close(PIDLIST_ABSOLUTE items) { CoTaskMemFree(items); }  // the shell's task allocator
};
using UniqueItemList = vcl::UniqueHandle<PIDLIST_ABSOLUTE, ItemListTraits>;

}  // namespace

int CALLBACK TBrowseForFolderDialog::SetSelProc(HWND window, UINT message, LPARAM /*parameter*/,
                                                LPARAM data) {
  if (message == BFFM_INITIALIZED && data) SendMessageW(window, BFFM_SETSELECTIONW, TRUE, data);
  return 0;
}

bool TBrowseForFolderDialog::Execute() {
  const std::optional<std::u16string> preset = FolderPresetPath(Folder);
  std::wstring presetPath;
  if (preset) presetPath.assign(preset->begin(), preset->end());
  const std::wstring title = vcl::ToWide(Title);
  wchar_t path[kFolderPathUnits] = {};

  BROWSEINFOW info{};
  info.hwndOwner = GetActiveWindow();
  info.pszDisplayName = path;
  info.lpszTitle = title.c_str();
  info.ulFlags = BIF_RETURNONLYFSDIRS;
  info.lpfn = &SetSelProc;
  info.lParam = preset ? reinterpret_cast<LPARAM>(presetPath.c_str()) : 0;

  UniqueItemList chosen(SHBrowseForFolderW(&info));
  if (!chosen) return false;
  if (!SHGetPathFromIDListW(chosen.get(), path)) return false;
  Folder = vcl::FromWide(path);
  return true;
}
