#include "capturebench/SnapFileWait.h"

#include <set>

#include "capturebench/BenchClock.h"
#include "vcl/Handles.h"

bool IsCompleteJpeg(const std::string& path) {
  const vcl::UniqueFile file(CreateFileA(path.c_str(), GENERIC_READ,
                                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart < 4) return false;
  LARGE_INTEGER tail{};
  tail.QuadPart = size.QuadPart - 2;
  if (!SetFilePointerEx(file.get(), tail, nullptr, FILE_BEGIN)) return false;
  unsigned char marker[2] = {};
  DWORD read = 0;
  return ReadFile(file.get(), marker, sizeof marker, &read, nullptr) && read == 2 && marker[0] == 0xFF &&
         marker[1] == 0xD9;
}

bool WaitForCompleteJpegs(const std::string& folder, int count, DWORD timeoutMs, std::FILE* progress) {
  const std::string prefix = folder.empty() || folder.back() == '\\' ? folder : folder + "\\";
  std::set<std::string> complete;
  std::string lastFile;
  const ULONGLONG giveUpAt = GetTickCount64() + timeoutMs;
  for (bool first = true;; first = false) {
    WIN32_FIND_DATAA found;
    const HANDLE search = FindFirstFileA((prefix + "*.jpg").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        const std::string path = prefix + found.cFileName;
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !complete.contains(path) &&
            IsCompleteJpeg(path)) {
          complete.insert(path);
          lastFile = path;
        }
      } while (FindNextFileA(search, &found));
      FindClose(search);
    }
    if (static_cast<int>(complete.size()) >= count) {
      std::fprintf(progress, "jpeg %lld %s\n", bench::PerformanceCounter(), lastFile.c_str());
      std::fflush(progress);
      return true;
    }
    if (first) {
      std::fprintf(progress, "waiting\n");
      std::fflush(progress);
    }
    if (GetTickCount64() >= giveUpAt) return false;
    Sleep(1);
  }
}
