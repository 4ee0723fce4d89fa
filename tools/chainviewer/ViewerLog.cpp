#include "chainviewer/ViewerLog.h"

#include "vcl/Win32Error.h"

ViewerLog::ViewerLog(const std::string& path)
    : file_(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)) {
  if (!file_) throw vcl::Win32Error("CreateFile '" + path + "'");
}

void ViewerLog::Line(const std::string& text) {
  const std::string line = text + "\r\n";
  DWORD written = 0;
  if (!WriteFile(file_.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr))
    throw vcl::Win32Error("WriteFile");
}
