#include "pictures/HandMadeExif.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "pictures/PlainJpeg.h"
#include "pictures/TestPattern.h"

namespace testsupport {
namespace {

enum Type : std::uint16_t { kByte = 1, kAscii = 2, kShort = 3, kLong = 4, kRational = 5, kUndefined = 7 };

// Little-endian ("II") TIFF bytes.
void PutU16(std::string& out, std::uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8 & 0xFF);
}
void PutU32(std::string& out, std::uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}

struct Entry {
  std::uint16_t tag;
  Type type;
  std::uint32_t count;
  std::string value;  // its bytes; a pointer to a sub-directory is patched in when laid out
};

Entry Short(std::uint16_t tag, std::uint16_t v) {
  std::string bytes;
  PutU16(bytes, v);
  return {tag, kShort, 1, bytes};
}
Entry Ascii(std::uint16_t tag, const std::string& text) {
  return {tag, kAscii, static_cast<std::uint32_t>(text.size() + 1), text + '\0'};
}
Entry Rationals(std::uint16_t tag, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& values) {
  std::string bytes;
  for (const auto& [numerator, denominator] : values) {
    PutU32(bytes, numerator);
    PutU32(bytes, denominator);
  }
  return {tag, kRational, static_cast<std::uint32_t>(values.size()), bytes};
}
Entry Pointer(std::uint16_t tag) {
  return {tag, kLong, 1, std::string(4, '\0')};
}

// Degrees as degrees, minutes and seconds to a thousandth.
Entry Dms(std::uint16_t tag, double degrees) {
  const double whole = std::floor(degrees);
  const double minutes = std::floor((degrees - whole) * 60);
  const double seconds = ((degrees - whole) * 60 - minutes) * 60;
  return Rationals(tag, {{static_cast<std::uint32_t>(whole), 1},
                         {static_cast<std::uint32_t>(minutes), 1},
                         {static_cast<std::uint32_t>(std::lround(seconds * 1000)), 1000}});
}

std::size_t DirectoryBytes(const std::vector<Entry>& entries) {
  return 2 + 12 * entries.size() + 4;
}

// The directories one after the other from offset 8, then every value longer than four bytes.
// Each directory's entries are in the order of their tags; pointers[i] names the entry (its
// directory and tag) that points to directory i + 1.
std::string Tiff(std::vector<std::vector<Entry>> directories,
                 const std::vector<std::pair<std::size_t, std::uint16_t>>& pointers) {
  std::vector<std::uint32_t> at(directories.size());
  std::uint32_t end = 8;
  for (std::size_t d = 0; d < directories.size(); ++d) {
    at[d] = end;
    end += static_cast<std::uint32_t>(DirectoryBytes(directories[d]));
  }
  for (std::size_t d = 0; d < pointers.size(); ++d)
    for (Entry& entry : directories[pointers[d].first])
      if (entry.tag == pointers[d].second) {
        entry.value.clear();
        PutU32(entry.value, at[d + 1]);
      }
  std::string tiff = "II";
  PutU16(tiff, 42);
  PutU32(tiff, 8);
  std::string data;
  for (const auto& entries : directories) {
    PutU16(tiff, static_cast<std::uint32_t>(entries.size()));
    for (const Entry& entry : entries) {
      PutU16(tiff, entry.tag);
      PutU16(tiff, entry.type);
      PutU32(tiff, entry.count);
      if (entry.value.size() <= 4) {
        tiff += entry.value + std::string(4 - entry.value.size(), '\0');
      } else {
        PutU32(tiff, end + static_cast<std::uint32_t>(data.size()));
        data += entry.value;
        if (data.size() % 2) data += '\0';  // values start on a word boundary
      }
    }
    PutU32(tiff, 0);  // no next directory
  }
  return tiff + data;
}

}  // namespace

std::string JpegWithHandMadeExif(std::size_t descriptionBytes, char filler, double latitude,
                                 double longitude) {
  if (descriptionBytes > kLongestHandMadeDescription)
    throw std::invalid_argument("JpegWithHandMadeExif: the description does not fit in one marker");
  constexpr int kWidth = 16, kHeight = 16;
  const std::vector<Entry> ifd0 = {
      Ascii(0x010E, std::string(descriptionBytes, filler)),  // ImageDescription
      Rationals(0x011A, {{72, 1}}),                          // XResolution
      Rationals(0x011B, {{72, 1}}),                          // YResolution
      Short(0x0128, 2),                                      // ResolutionUnit: inches
      Short(0x0213, 1),                                      // YCbCrPositioning: centred
      Pointer(0x8769),                                       // the EXIF directory
      Pointer(0x8825),                                       // the GPS directory
  };
  const std::vector<Entry> exif = {
      {0x9000, kUndefined, 4, "0232"},        // ExifVersion
      {0x9101, kUndefined, 4, {1, 2, 3, 0}},  // ComponentsConfiguration: Y Cb Cr
      {0xA000, kUndefined, 4, "0100"},        // FlashpixVersion
      Short(0xA001, 1),                       // ColorSpace: sRGB
      Short(0xA002, kWidth),                  // PixelXDimension
      Short(0xA003, kHeight),                 // PixelYDimension
  };
  const std::vector<Entry> gps = {
      {0x0000, kByte, 4, {2, 3, 0, 0}},          // GPSVersionID
      Ascii(0x0001, latitude < 0 ? "S" : "N"),   // GPSLatitudeRef
      Dms(0x0002, std::fabs(latitude)),          // GPSLatitude
      Ascii(0x0003, longitude < 0 ? "W" : "E"),  // GPSLongitudeRef
      Dms(0x0004, std::fabs(longitude)),         // GPSLongitude
  };
  const std::string payload =
      std::string("Exif\0\0", 6) + Tiff({ifd0, exif, gps}, {{0, 0x8769}, {0, 0x8825}});
  const std::size_t length = payload.size() + 2;
  if (length > 0xFFFF) throw std::logic_error("JpegWithHandMadeExif: the block outgrew its marker");

  vcl::TBitmap picture = MakeTestPattern(kWidth, kHeight);
  const std::vector<std::uint8_t> coded = PlainJpeg(picture, 90, [](jpeg_compress_struct& info) {
    info.write_JFIF_header = FALSE;  // EXIF's APP1 comes first after the start of the image
  });
  const std::string app1 =
      std::string{'\xFF', '\xE1', static_cast<char>(length >> 8), static_cast<char>(length & 0xFF)} + payload;
  return std::string(coded.begin(), coded.begin() + 2) + app1 + std::string(coded.begin() + 2, coded.end());
}

}  // namespace testsupport
