#include "e2e/support/TestFiles.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>

#include "e2e/support/PeerProcess.h"
#include "vcl/Win32Error.h"

namespace e2e {

TempFolder::TempFolder() {
  static std::atomic<int> folders{0};
  char temp[MAX_PATH];
  const DWORD n = GetTempPathA(MAX_PATH, temp);
  if (n == 0 || n >= MAX_PATH) throw vcl::Win32Error("TempFolder: GetTempPath");
  std::string base(temp, n);
  if (base.back() == '\\') base.pop_back();
  for (int attempt = 0;; ++attempt) {
    path_ = base + "\\glimpso-e2e-" + std::to_string(GetCurrentProcessId()) + "-" +
            std::to_string(++folders) + "-" + std::to_string(GetTickCount64() % 100000);
    if (CreateDirectoryA(path_.c_str(), nullptr)) return;
    if (GetLastError() != ERROR_ALREADY_EXISTS || attempt == 10)
      throw vcl::Win32Error("TempFolder: CreateDirectory '" + path_ + "'");
  }
}

TempFolder::~TempFolder() {
  RemoveFolderTree(path_);
}

std::uint64_t WaitForStableFile(const std::string& path, DWORD timeoutMs, DWORD settleMs) {
  std::uint64_t lastSize = 0;
  ULONGLONG sameSince = 0;
  const bool stable = WaitUntil(
      [&] {
        WIN32_FILE_ATTRIBUTE_DATA data;
        if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return false;
        const std::uint64_t size = static_cast<std::uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
        const ULONGLONG now = GetTickCount64();
        if (size != lastSize || sameSince == 0) {
          lastSize = size;
          sameSince = now;
          return false;
        }
        return size > 0 && now - sameSince >= settleMs;
      },
      timeoutMs);
  if (!stable)
    throw vcl::Exception("WaitForStableFile: '" + path + "' did not appear and settle within " +
                         std::to_string(timeoutMs) + " ms");
  return lastSize;
}

std::vector<std::string> ListFiles(const std::string& folder, const std::string& pattern) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA entry;
  const HANDLE search = FindFirstFileA((folder + "\\" + pattern).c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.emplace_back(entry.cFileName);
  } while (FindNextFileA(search, &entry));
  FindClose(search);
  std::sort(names.begin(), names.end());
  return names;
}

ImageSize JpegSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8)
    throw vcl::Exception("JpegSize: '" + path + "' is no JPEG file");
  std::size_t at = 2;
  while (at + 4 <= b.size()) {
    if (b[at] != 0xFF) break;
    const unsigned char marker = b[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    const std::size_t length = b[at + 2] << 8 | b[at + 3];
    // Frame headers are C0 to CF, except DHT (C4), JPG (C8) and DAC (CC).
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (length < 7 || at + 9 > b.size()) break;
      return ImageSize{b[at + 7] << 8 | b[at + 8], b[at + 5] << 8 | b[at + 6]};
    }
    if (marker == 0xD9 || marker == 0xDA) break;  // end of image, or scan data before any frame
    at += 2 + length;
  }
  throw vcl::Exception("JpegSize: '" + path + "' has no frame header");
}

}  // namespace e2e
