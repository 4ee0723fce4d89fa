#include "capturebench/TempFolder.h"

#include <windows.h>

#include "vcl/Win32Error.h"

TempFolder::TempFolder(const std::string& stem) {
  char temp[MAX_PATH + 1];
  const DWORD length = GetTempPathA(sizeof temp, temp);
  if (length == 0 || length > MAX_PATH) throw vcl::Win32Error("GetTempPath");
  for (int attempt = 0;; ++attempt) {
    const std::string candidate = std::string(temp) + stem + "-" + std::to_string(GetCurrentProcessId()) +
                                  "-" + std::to_string(attempt);
    if (CreateDirectoryA(candidate.c_str(), nullptr)) {
      path_ = candidate + "\\";
      return;
    }
    if (GetLastError() != ERROR_ALREADY_EXISTS || attempt == 100)
      throw vcl::Win32Error("CreateDirectory '" + candidate + "'");
  }
}

TempFolder::~TempFolder() {
  WIN32_FIND_DATAA found;
  const HANDLE search = FindFirstFileA((path_ + "*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        DeleteFileA((path_ + found.cFileName).c_str());
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  RemoveDirectoryA(path_.c_str());
}
