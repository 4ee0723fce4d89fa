#include "forms/PageHost.h"

#include "forms/TakenAtStatus.h"
#include "vcl/Clipboard.h"

void CopyFileNameToClipboard(const PageHost& host, const std::string& path) {
  const std::string quoted = "\"" + path + "\"";
  vcl::SetClipboardText(host.Owner(), quoted);
  const std::string copied = "Filename copied to clipboard: " + quoted;
  if (host.takenAt)
    host.takenAt->Show(copied, path);
  else
    host.SetStatus(copied + TakenAtText(path));
}

void ShowActualSize(const PageHost& host, const std::string& path) {
  host.showActualSize(path);
}
