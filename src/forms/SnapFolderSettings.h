#pragma once

#include <string>

// What the "All snaps" page takes of the settings, as they stand when it asks.
struct SnapFolderSettings {
  std::string folder;  // a full path
  std::string prefix;
  bool latLon = false;  // positions with latitude and longitude

  // Whether the paths of this run's snapshots in the folder are longer than Windows takes.
  bool PathsTooLong() const;
};
