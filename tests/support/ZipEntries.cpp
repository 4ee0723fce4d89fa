#include "support/ZipEntries.h"

#include <minizip/unzip.h>

#include <cstdio>
#include <memory>

namespace testsupport {

std::optional<std::vector<ZipEntry>> ReadZipEntries(const std::string& path) {
  const std::unique_ptr<void, int (*)(unzFile)> zip(unzOpen64(path.c_str()), unzClose);
  if (!zip) return std::nullopt;
  std::vector<ZipEntry> entries;
  for (int at = unzGoToFirstFile(zip.get()); at == UNZ_OK; at = unzGoToNextFile(zip.get())) {
    unz_file_info64 info{};
    char name[1024] = {};
    if (unzGetCurrentFileInfo64(zip.get(), &info, name, sizeof name, nullptr, 0, nullptr, 0) != UNZ_OK)
      return std::nullopt;
    ZipEntry entry;
    entry.name = name;
    entry.method = static_cast<int>(info.compression_method);
    entry.utf8Name = (info.flag & (1 << 11)) != 0;
    char modified[32];
    std::snprintf(modified, sizeof modified, "%04u-%02u-%02u %02u:%02u:%02u", info.tmu_date.tm_year,
                  info.tmu_date.tm_mon + 1, info.tmu_date.tm_mday, info.tmu_date.tm_hour,
                  info.tmu_date.tm_min, info.tmu_date.tm_sec);
    entry.modified = modified;
    if (unzOpenCurrentFile(zip.get()) != UNZ_OK) return std::nullopt;
    char buffer[65536];
    int read;
    while ((read = unzReadCurrentFile(zip.get(), buffer, sizeof buffer)) > 0)
      entry.bytes.append(buffer, read);
    if (unzCloseCurrentFile(zip.get()) != UNZ_OK || read < 0) return std::nullopt;  // UNZ_CRCERROR
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace testsupport
