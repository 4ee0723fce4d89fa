#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The folder with exactly one trailing backslash: one is appended unless the text already ends
// in one; an empty text gives "\" (the root of the current drive).
std::string WithTrailingBackslash(const std::string& path);

// Collects the names of the files in a folder that match a wildcard pattern, the operating
// system's file search deciding what matches (case-insensitive on Windows).
class TFiles {
 public:
  // Appends, in the file system's order, the files of folder that match pattern: hidden,
  // system and read-only ones too, folders never; the bare names, or folder + "\" + name with
  // fullPaths. With recurse, the same follows for each subfolder, depth first, skipping hidden
  // and system folders. A folder that is missing or unreadable adds nothing, silently. Once
  // cancel is set (by another thread), the search stops where it is, and List holds what it
  // found so far.
  void AddFiles(const std::string& folder, const std::string& pattern, bool recurse, bool fullPaths,
                const std::atomic<bool>* cancel = nullptr);

  // The collected entries: appended to, never cleared or sorted; duplicates are kept.
  std::vector<std::string> List;
  // Matches left out because their data is only in the cloud: reading one would download it.
  std::size_t CloudOnly = 0;
};

// Which entries of a search the listing takes, from their name and attribute bits (the values
// of Windows' FILE_ATTRIBUTE_* bits).
namespace file_attributes {
inline constexpr std::uint32_t kHidden = 0x02;
inline constexpr std::uint32_t kSystem = 0x04;
inline constexpr std::uint32_t kVolumeLabel = 0x08;
inline constexpr std::uint32_t kDirectory = 0x10;
inline constexpr std::uint32_t kOffline = 0x1000;
inline constexpr std::uint32_t kRecallOnOpen = 0x40000;
inline constexpr std::uint32_t kRecallOnDataAccess = 0x400000;
}  // namespace file_attributes

// A match of the file search that goes into the list: anything but a folder or a volume label.
bool IsListedFile(std::uint32_t attributes);
// A file whose data is not on this computer (a cloud drive's placeholder, an archived file):
// opening or reading it would fetch it first, and may take minutes.
bool IsCloudOnly(std::uint32_t attributes);
// An entry of a folder that the recursion descends into: a folder that is neither hidden nor
// system, and not "." or "..".
bool IsEnteredFolder(std::string_view name, std::uint32_t attributes);
