#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The "All snaps" page's listing of its folder, read off the window thread.
struct SnapListing {
  std::string folder;              // as read: the paths of the listed names are made from it
  std::vector<std::string> names;  // bare names with extension, in the file system's order
  std::size_t cloudOnly = 0;       // snapshots left out, their data only in the cloud
  bool pathsTooLong = false;       // not read: Windows takes no path of the folder's snapshots
};

// Adds the snapshots saved while the folder was read, which the reading may have passed: each
// full path in the listed folder whose name is not listed yet, at the end, in the order saved.
// Paths in another folder are left out (a folder changed meanwhile reads the folder again).
void AddSavedMeanwhile(SnapListing& listing, const std::vector<std::string>& savedPaths);
