#pragma once

// The map as one Google Earth archive (KMZ), so that a flight is shared as one file: a zip file
// whose first entry is the map's KML as doc.kml (the name Google Earth opens, and the first entry
// by which a KMZ is recognised), followed by the pictures it shows as files/<name>, which the
// KML links relatively. Written over minizip into any SeekableOutput; the pictures are streamed
// in, one chunk at a time, never held whole.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "maps/SnapMap.h"
#include "util/SeekableOutput.h"

inline constexpr char kKmzDocument[] = "doc.kml";
inline constexpr char kKmzPictureFolder[] = "files/";

// The most bytes an archive may take, KML and pictures together: what every zip reader and
// every 32-bit offset still handles without ZIP64, and what a FAT32 stick holds. Some 2,000
// full-size 4K snaps. SnapMapSavedText names it.
inline constexpr std::uint64_t kMostArchiveBytes = std::uint64_t{2} << 30;
// And the most pictures: the zip format counts entries in 16 bits without ZIP64.
inline constexpr std::size_t kMostArchivePictures = 65000;

// Readies the map for the archive: its links point into files/, its KML kept within the map
// file's bound (FitSnapMap). Then each snap's picture takes its size (pictureBytes of its file
// name, known from the read of its EXIF block): one of no size known stays on the map without
// its picture (picturesLeftOut); from the snap whose picture would take the archive past
// mostBytes (or past the most pictures) on, the snaps are left out (beyondArchiveLimit), so that
// the map goes as far as its pictures do.
using PictureBytes = std::function<std::optional<std::uint64_t>(const std::string& fileName)>;
void FitKmzArchive(SnapMap& map, std::string_view title, const PictureBytes& pictureBytes,
                   std::uint64_t mostBytes = kMostArchiveBytes);

// When the entries were written, as the zip format keeps it: the local civil time.
struct ArchiveTime {
  int year = 1980, month = 1, day = 1;  // month 1 to 12
  int hour = 0, minute = 0, second = 0;
};

// Writes the archive of the map as FitKmzArchive readied it: doc.kml (deflated), then the
// picture of each snap that has one, read from folder + its name and stored as it is (JPEG data
// does not shrink). A picture that cannot be opened by now (deleted since) is left out and
// counted in picturesLeftOut. Stops and gives false when cancel is set between two chunks: what
// the output holds then is no archive, to be thrown away. Raises vcl::Exception
// "<operation>: ..." when a picture fails while it is read or the output cannot be written.
bool WriteKmzArchive(SeekableOutput& out, SnapMap& map, std::string_view title, const std::string& folder,
                     const ArchiveTime& time, const std::string& operation,
                     const std::atomic<bool>* cancel = nullptr);
