#include "imaging/ExifGpsReader.h"

#include <cstdint>
#include <cstdio>

#include "imaging/ExifBlock.h"
#include "imaging/StdioFile.h"

namespace {

// Markers before the picture data that the reader passes over looking for the EXIF block.
constexpr int kLargestMarkerCount = 16;

constexpr std::uint16_t kGpsPointer = 0x8825;

// A TIFF structure in either byte order, every read checked against its end.
class Tiff {
 public:
  explicit Tiff(std::string_view bytes) : bytes_(bytes) {
    if (bytes.size() >= 8 && (bytes.substr(0, 2) == "II" || bytes.substr(0, 2) == "MM")) {
      bigEndian_ = bytes[0] == 'M';
      valid_ = U16(2) == 42;
    }
  }

  bool Valid() const { return valid_; }
  std::uint32_t FirstDirectory() const { return U32(4); }

  struct Entry {
    std::uint16_t type = 0;
    std::uint32_t count = 0;
    std::uint64_t valueAt = 0;  // where the value starts; checked to lie within the data
  };

  // The entry of the tag in the directory at the offset, with its whole value within the data.
  std::optional<Entry> Find(std::uint64_t directory, std::uint16_t tag) const {
    if (!Holds(directory, 2)) return std::nullopt;
    const std::uint16_t entries = U16(directory);
    if (!Holds(directory + 2, std::uint64_t{12} * entries)) return std::nullopt;
    for (std::uint16_t i = 0; i < entries; ++i) {
      const std::uint64_t at = directory + 2 + std::uint64_t{12} * i;
      if (U16(at) != tag) continue;
      Entry entry{U16(at + 2), U32(at + 4), at + 8};
      const std::uint64_t size = TypeSize(entry.type) * entry.count;
      if (size == 0) return std::nullopt;
      if (size > 4) entry.valueAt = U32(at + 8);
      if (!Holds(entry.valueAt, size)) return std::nullopt;
      return entry;
    }
    return std::nullopt;
  }

  std::uint8_t U8(std::uint64_t at) const { return static_cast<std::uint8_t>(bytes_[at]); }
  std::uint16_t U16(std::uint64_t at) const {
    return static_cast<std::uint16_t>(bigEndian_ ? U8(at) << 8 | U8(at + 1) : U8(at + 1) << 8 | U8(at));
  }
  std::uint32_t U32(std::uint64_t at) const {
    const std::uint32_t first = U16(at), second = U16(at + 2);
    return bigEndian_ ? first << 16 | second : second << 16 | first;
  }

 private:
  bool Holds(std::uint64_t at, std::uint64_t size) const {
    return at <= bytes_.size() && size <= bytes_.size() - at;
  }

  static std::uint64_t TypeSize(std::uint16_t type) {
    switch (type) {
      case 1:
      case 2:
      case 6:
      case 7:
        return 1;  // byte, ASCII, signed byte, undefined
      case 3:
      case 8:
        return 2;  // short, signed short
      case 4:
      case 9:
      case 11:
      case 13:
        return 4;  // long, signed long, float, IFD
      case 5:
      case 10:
      case 12:
        return 8;  // rational, signed rational, double
      default:
        return 0;
    }
  }

  std::string_view bytes_;
  bool bigEndian_ = false;
  bool valid_ = false;
};

// The sum of count unsigned rationals as parts of a whole: value, 1/60, 1/3600.
std::optional<double> Sexagesimal(const Tiff& tiff, const Tiff::Entry& entry, std::uint32_t parts) {
  if (entry.type != 5 || entry.count != parts) return std::nullopt;
  double value = 0, unit = 1;
  for (std::uint32_t i = 0; i < parts; ++i, unit /= 60) {
    const std::uint32_t denominator = tiff.U32(entry.valueAt + 8 * i + 4);
    if (denominator == 0) return std::nullopt;
    value += unit * tiff.U32(entry.valueAt + 8 * i) / denominator;
  }
  return value;
}

// Latitude or longitude: the reference letter (positive, negative) and three rationals.
std::optional<double> Coordinate(const Tiff& tiff, std::uint64_t directory, std::uint16_t refTag,
                                 char positive, char negative, double largest) {
  const auto ref = tiff.Find(directory, refTag);
  const auto value = tiff.Find(directory, refTag + 1);
  if (!ref || ref->type != 2 || !value) return std::nullopt;
  const char letter = static_cast<char>(tiff.U8(ref->valueAt));
  const std::optional<double> degrees = Sexagesimal(tiff, *value, 3);
  if (!degrees || *degrees > largest || (letter != positive && letter != negative)) return std::nullopt;
  return letter == negative ? -*degrees : *degrees;
}

std::optional<GpsFix> ReadTiffGps(const Tiff& tiff) {
  const auto pointer = tiff.Find(tiff.FirstDirectory(), kGpsPointer);
  if (!pointer || (pointer->type != 4 && pointer->type != 13) || pointer->count != 1) return std::nullopt;
  const std::uint32_t gps = tiff.U32(pointer->valueAt);
  GpsFix fix;
  const auto latitude = Coordinate(tiff, gps, 0x0001, 'N', 'S', 90);
  const auto longitude = Coordinate(tiff, gps, 0x0003, 'E', 'W', 180);
  if (!latitude || !longitude) return std::nullopt;
  fix.latitude = *latitude;
  fix.longitude = *longitude;
  if (const auto altitude = tiff.Find(gps, 0x0006)) {
    fix.altitudeMetres = Sexagesimal(tiff, *altitude, 1);
    const auto ref = tiff.Find(gps, 0x0005);
    if (fix.altitudeMetres && ref && ref->type == 1 && tiff.U8(ref->valueAt) == 1)
      fix.altitudeMetres = -*fix.altitudeMetres;
  }
  return fix;
}

// A GPS direction or speed after its reference: true degrees below 360, or knots below 1e6.
std::optional<double> Motion(const Tiff& tiff, std::uint64_t gps, std::uint16_t refTag, char reference,
                             double largest) {
  const auto ref = tiff.Find(gps, refTag);
  const auto value = tiff.Find(gps, refTag + 1);
  if (!ref || ref->type != 2 || !value || static_cast<char>(tiff.U8(ref->valueAt)) != reference)
    return std::nullopt;
  const std::optional<double> number = Sexagesimal(tiff, *value, 1);
  if (!number || *number >= largest) return std::nullopt;
  return number;
}

GpsMotion ReadTiffMotion(const Tiff& tiff) {
  const auto pointer = tiff.Find(tiff.FirstDirectory(), kGpsPointer);
  if (!pointer || (pointer->type != 4 && pointer->type != 13) || pointer->count != 1) return {};
  const std::uint32_t gps = tiff.U32(pointer->valueAt);
  return {Motion(tiff, gps, 0x0010, 'T', 360), Motion(tiff, gps, 0x000E, 'T', 360),
          Motion(tiff, gps, 0x000C, 'N', 1e6)};
}

// An ASCII value up to its first NUL; empty when the tag is missing or of another type.
// At most `limit` bytes of the text, never ending inside a UTF-8 character: no more than
// Glimpso itself writes, whatever the file says.
// "2026:12:16 23:10:05" and "+01:00" take 19 and 6.
constexpr std::size_t kLongestTimeText = 32;
// The aircraft's ICAO type (8) and tail number (16) with a space between.
constexpr std::size_t kLongestModel = 64;

std::string AsciiValue(const Tiff& tiff, std::uint64_t directory, std::uint16_t tag, std::size_t limit) {
  const auto entry = tiff.Find(directory, tag);
  if (!entry || entry->type != 2) return {};
  std::string text;
  for (std::uint32_t i = 0; i < entry->count; ++i) {
    const char c = static_cast<char>(tiff.U8(entry->valueAt + i));
    if (c == '\0') break;
    text += c;
    if (text.size() > limit) break;  // one byte more tells whether a character goes on there
  }
  if (text.size() > limit) {
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text.resize(end);
  }
  return text;
}

ExifSnapFacts ReadTiffFacts(std::string_view bytes) {
  constexpr std::uint16_t kExifPointer = 0x8769;
  const Tiff tiff(bytes);
  ExifSnapFacts facts;
  if (!tiff.Valid()) return facts;
  facts.gps = ReadTiffGps(tiff);
  facts.description = AsciiValue(tiff, tiff.FirstDirectory(), 0x010E, kLongestDescription);
  facts.model = AsciiValue(tiff, tiff.FirstDirectory(), 0x0110, kLongestModel);
  if (facts.gps) facts.motion = ReadTiffMotion(tiff);
  const auto pointer = tiff.Find(tiff.FirstDirectory(), kExifPointer);
  if (pointer && (pointer->type == 4 || pointer->type == 13) && pointer->count == 1) {
    const std::uint32_t exif = tiff.U32(pointer->valueAt);
    facts.taken = AsciiValue(tiff, exif, 0x9003, kLongestTimeText);        // DateTimeOriginal
    facts.takenOffset = AsciiValue(tiff, exif, 0x9011, kLongestTimeText);  // OffsetTimeOriginal
  }
  return facts;
}

enum class Search { Found, Missing, CutShort };

// The TIFF data of the first EXIF block among the first markers. CutShort when the head ends
// before the markers do, so that more of the file might hold it.
Search FindExifTiff(std::string_view head, std::string_view& tiff) {
  if (head.size() < 2) return Search::CutShort;
  if (head.substr(0, 2) != "\xFF\xD8") return Search::Missing;
  std::size_t at = 2;
  for (int markers = 0; markers < kLargestMarkerCount; ++markers) {
    if (at >= head.size()) return Search::CutShort;
    if (head[at] != '\xFF') return Search::Missing;
    while (at < head.size() && head[at] == '\xFF') ++at;  // fill bytes
    if (at + 3 > head.size()) return Search::CutShort;
    const auto marker = static_cast<std::uint8_t>(head[at]);
    if (marker == 0xDA || marker == 0xD9) return Search::Missing;  // the picture data, or the end
    const std::size_t length =
        static_cast<std::uint8_t>(head[at + 1]) << 8 | static_cast<std::uint8_t>(head[at + 2]);
    if (length < 2) return Search::Missing;
    if (length > head.size() - at - 1) return Search::CutShort;
    const std::string_view payload = head.substr(at + 3, length - 2);
    if (marker == 0xE1 && payload.substr(0, 6) == std::string_view("Exif\0\0", 6)) {
      tiff = payload.substr(6);
      return Search::Found;
    }
    at += 1 + length;
  }
  return Search::Missing;
}

// Reads the first bytes of the file into head: at most limit; false when it cannot be opened.
bool ReadHead(const std::string& fileName, std::size_t limit, std::string& head) {
  const imaging::StdioFile file = imaging::OpenForReading(fileName);
  if (!file) return false;
  head.assign(limit, '\0');
  head.resize(std::fread(head.data(), 1, head.size(), file.get()));
  return true;
}

}  // namespace

std::optional<GpsFix> ReadJpegGps(std::string_view head) {
  return ReadJpegExif(head).gps;
}

std::optional<GpsFix> ReadJpegFileGps(const std::string& fileName) {
  return ReadJpegFileExif(fileName).gps;
}

ExifSnapFacts ReadJpegExif(std::string_view head, bool* cutShort) {
  std::string_view tiff;
  const Search search = FindExifTiff(head, tiff);
  if (cutShort) *cutShort = search == Search::CutShort;
  return search == Search::Found ? ReadTiffFacts(tiff) : ExifSnapFacts{};
}

ExifSnapFacts ReadJpegFileExif(const std::string& fileName) {
  // Most blocks end within the first few kilobytes: the whole search size only when they do not.
  std::string head;
  if (!ReadHead(fileName, kExifFirstBytes, head)) return {};
  std::string_view tiff;
  Search search = FindExifTiff(head, tiff);
  if (search == Search::CutShort && head.size() == kExifFirstBytes) {
    if (!ReadHead(fileName, kExifSearchBytes, head)) return {};
    search = FindExifTiff(head, tiff);
  }
  return search == Search::Found ? ReadTiffFacts(tiff) : ExifSnapFacts{};
}
