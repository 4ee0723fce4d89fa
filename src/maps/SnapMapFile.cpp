#include "maps/SnapMapFile.h"

#include <algorithm>
#include <vector>

namespace {

// More than any entry adds to the track beside its point: a KML line of coordinates, a GPX
// track point holds its own time and height and is measured with the entry.
constexpr std::size_t kTrackBytesPerSnap = 128;

std::string WithoutTrailingSeparators(std::string_view folder) {
  while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.remove_suffix(1);
  return std::string(folder);
}

bool SameFolderName(std::string_view a, std::string_view b) {
  const std::string left = WithoutTrailingSeparators(a), right = WithoutTrailingSeparators(b);
  const auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : (c == '/' ? '\\' : c);
  };
  return left.size() == right.size() && std::equal(left.begin(), left.end(), right.begin(),
                                                   [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

void FitSnapMap(SnapMap& map, MapFormat format, std::string_view title, std::size_t mostBytes) {
  SnapMap one;
  one.pictureLinks = map.pictureLinks;
  const std::size_t empty = WriteSnapMap(one, format, title).size();
  // The track's own placemark or element, named by the title.
  std::size_t total = empty + 256 + 6 * title.size();
  std::size_t kept = 0;
  for (const MapSnap& snap : map.snaps) {
    one.snaps.assign(1, snap);
    total += WriteSnapMap(one, format, title).size() - empty + kTrackBytesPerSnap;
    if (total > mostBytes) break;
    ++kept;
  }
  map.beyondSizeLimit += map.snaps.size() - kept;
  map.snaps.resize(kept);
}

std::string PictureLinksFor(std::string_view pictureFolder, std::string_view mapPath) {
  const std::size_t slash = mapPath.find_last_of("\\/");
  const std::string_view mapFolder =
      slash == std::string_view::npos ? std::string_view() : mapPath.substr(0, slash);
  if (SameFolderName(pictureFolder, mapFolder)) return {};
  std::string folder = WithoutTrailingSeparators(pictureFolder);
  std::string url = "file:///";
  std::string_view rest = folder;
  if (rest.starts_with("\\\\")) {  // \\server\share\...
    url = "file://";
    rest.remove_prefix(2);
  } else if (rest.size() >= 2 && rest[1] == ':') {  // the drive stays as it is: "C:"
    url += rest.substr(0, 2);
    rest.remove_prefix(2);
    if (!rest.empty() && (rest.front() == '\\' || rest.front() == '/')) rest.remove_prefix(1);
    url += '/';
  }
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find_first_of("\\/"), rest.size());
    url += RelativeLink(rest.substr(0, end)) + '/';
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return url;
}
