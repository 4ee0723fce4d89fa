#pragma once

#include <string>

namespace e2e {

// The folders of many empty snapshots that the build makes for the tests of long listings
// (tests/e2e/make_snap_folder.py), as full Windows paths; empty when the build made none.
std::string FiftyThousandSnapsFolder();   // Old-1.jpg to Old-50000.jpg
std::string TwentyThousandSnapsFolder();  // New-1.jpg to New-20000.jpg

// Deletes the folder's files whose names begin with prefix: what a test saved into such a folder.
void DeleteFilesBeginningWith(const std::string& folder, const std::string& prefix);

}  // namespace e2e
