#include "util/Files.h"

std::string WithTrailingBackslash(const std::string& path) {
  if (path.empty()) return "\\";
  // Text is UTF-8, where every byte of a multi-byte character is 0x80 or above: a last byte
  // that is a backslash is always a whole backslash, never the tail of another character.
  if (path.back() == '\\') return path;
  return path + '\\';
}

bool IsListedFile(std::uint32_t attributes) {
  return (attributes & (file_attributes::kDirectory | file_attributes::kVolumeLabel)) == 0;
}

bool IsCloudOnly(std::uint32_t attributes) {
  using namespace file_attributes;
  return (attributes & (kOffline | kRecallOnOpen | kRecallOnDataAccess)) != 0;
}

bool IsEnteredFolder(std::string_view name, std::uint32_t attributes) {
  using namespace file_attributes;
  if (name == "." || name == "..") return false;
  // A plain file would be searched below like a folder and yield nothing; skipping it spares
  // the search.
  return (attributes & kDirectory) != 0 && (attributes & (kHidden | kSystem | kVolumeLabel)) == 0;
}
