#include "util/SnapListing.h"

#include <algorithm>

#include "util/Files.h"

void AddSavedMeanwhile(SnapListing& listing, const std::vector<std::string>& savedPaths) {
  const std::string folder = WithTrailingBackslash(listing.folder);
  for (const std::string& path : savedPaths) {
    if (path.size() <= folder.size() || path.compare(0, folder.size(), folder) != 0) continue;
    std::string name = path.substr(folder.size());
    if (name.find('\\') != std::string::npos) continue;  // in a folder below
    if (std::find(listing.names.begin(), listing.names.end(), name) == listing.names.end())
      listing.names.push_back(std::move(name));
  }
}
