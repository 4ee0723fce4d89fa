// TFiles::AddFiles over the Win32 file search.
#include <windows.h>

#include <cwchar>

#include "util/Files.h"
#include "vcl/Handles.h"
#include "vcl/WideText.h"

namespace {

// One search, closed when it goes out of scope. An empty search (nothing found, no such folder,
// no access) simply has no entries.
class FileSearch {
 public:
  explicit FileSearch(const std::string& pattern)
      : handle_(FindFirstFileExW(vcl::ToWide(pattern).c_str(), FindExInfoBasic, &data_, FindExSearchNameMatch,
                                 nullptr, FIND_FIRST_EX_LARGE_FETCH)),
        more_(static_cast<bool>(handle_)) {}

  bool More() const { return more_; }
  const WIN32_FIND_DATAW& Entry() const { return data_; }
  // An error in the middle ends the search like its end.
  void Next() { more_ = FindNextFileW(handle_.get(), &data_) != 0; }

 private:
  WIN32_FIND_DATAW data_{};
  vcl::UniqueFind handle_;
  bool more_;
};

// The entry's name in UTF-8, in a buffer that lives as long as the listing.
std::string_view NameOf(const WIN32_FIND_DATAW& entry, std::string& buffer) {
  const int length = static_cast<int>(std::wcslen(entry.cFileName));
  buffer.resize(static_cast<std::size_t>(length) * 3);  // UTF-8 takes at most 3 bytes per UTF-16 unit
  const int used = WideCharToMultiByte(CP_UTF8, 0, entry.cFileName, length, buffer.data(),
                                       static_cast<int>(buffer.size()), nullptr, nullptr);
  return std::string_view(buffer.data(), static_cast<std::size_t>(used > 0 ? used : 0));
}

}  // namespace

void TFiles::AddFiles(const std::string& folder, const std::string& pattern, bool recurse, bool fullPaths,
                      const std::atomic<bool>* cancel) {
  const auto cancelled = [cancel] { return cancel && cancel->load(std::memory_order_relaxed); };
  const std::string base = WithTrailingBackslash(folder);
  std::string name;
  for (FileSearch search(base + pattern); search.More() && !cancelled(); search.Next()) {
    if (!IsListedFile(search.Entry().dwFileAttributes)) continue;
    if (IsCloudOnly(search.Entry().dwFileAttributes)) {
      ++CloudOnly;
      continue;
    }
    const std::string_view found = NameOf(search.Entry(), name);
    List.emplace_back(fullPaths ? base + std::string(found) : std::string(found));
  }
  if (!recurse) return;
  for (FileSearch search(base + "*"); search.More() && !cancelled(); search.Next()) {
    const std::string_view found = NameOf(search.Entry(), name);
    if (IsEnteredFolder(found, search.Entry().dwFileAttributes))
      AddFiles(base + std::string(found), pattern, true, fullPaths, cancel);
  }
}
