#pragma once

// A zip file read back entry by entry, in the order of its directory, through minizip's reader,
// which checks each entry's CRC: what the tests of the map's Google Earth archive look into.

#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct ZipEntry {
  std::string name;
  int method = -1;        // 0 stored, 8 deflated
  bool utf8Name = false;  // the general purpose flag's bit 11
  std::string bytes;      // the entry's data, uncompressed
  std::string modified;   // "2027-01-02 11:30:08", as the entry's DOS time says
};

// The entries of the zip file at path (UTF-8 on Linux, the ANSI code page's on Windows);
// nothing when it is no zip file or an entry does not read back whole with its CRC.
std::optional<std::vector<ZipEntry>> ReadZipEntries(const std::string& path);

}  // namespace testsupport
