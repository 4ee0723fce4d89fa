#include "forms/SnapFolderSettings.h"

#include <algorithm>

#include "capture/CaptureChecks.h"
#include "util/SnapFolder.h"
#include "util/SystemSettings.h"
#include "vcl/WideText.h"

// A snapshot's name is the prefix, "-2026-dec-16-", a number and ".jpg"; the file is first
// written under a temporary name of about 40 characters. A prefix longer than a file name allows
// is refused by the capture with its own reason.
bool SnapFolderSettings::PathsTooLong() const {
  const std::size_t prefixUnits = vcl::ToWide(prefix).size();
  const std::size_t longestName =
      prefixUnits <= LongestPrefix ? std::max<std::size_t>(prefixUnits + 24, 40) : 40;
  return FolderPathsTooLong(vcl::ToWide(folder).size(), longestName, SystemSettings::LongPathsEnabled());
}
