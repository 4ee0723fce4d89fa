#include "imaging/ExifBlock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace {

// TIFF field types.
enum FieldType : std::uint16_t {
  kByte = 1,
  kAscii = 2,
  kShort = 3,
  kLong = 4,
  kRational = 5,
  kUndefined = 7
};

struct Rational {
  std::uint32_t numerator;
  std::uint32_t denominator;
};

// One directory entry with its value in TIFF's little-endian encoding, whatever its length.
struct Field {
  std::uint16_t tag;
  FieldType type;
  std::uint32_t count;
  std::string value;
};

void PutU16(std::string& out, std::uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>(v >> 8);
}

void PutU32(std::string& out, std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((v >> shift) & 0xFF);
}

Field Ascii(std::uint16_t tag, const std::string& text) {
  return {tag, kAscii, static_cast<std::uint32_t>(text.size() + 1), text + '\0'};
}

Field Bytes(std::uint16_t tag, FieldType type, std::string bytes) {
  return {tag, type, static_cast<std::uint32_t>(bytes.size()), std::move(bytes)};
}

Field Short(std::uint16_t tag, std::uint16_t v) {
  std::string value;
  PutU16(value, v);
  return {tag, kShort, 1, value};
}

Field Long(std::uint16_t tag, std::uint32_t v) {
  std::string value;
  PutU32(value, v);
  return {tag, kLong, 1, value};
}

Field Rationals(std::uint16_t tag, std::initializer_list<Rational> values) {
  std::string value;
  for (const Rational& r : values) {
    PutU32(value, r.numerator);
    PutU32(value, r.denominator);
  }
  return {tag, kRational, static_cast<std::uint32_t>(values.size()), value};
}

// Appends a directory at the end of the TIFF data, its values that do not fit an entry after it,
// and returns its offset. The entries must come in ascending tag order.
std::uint32_t PutDirectory(std::string& tiff, const std::vector<Field>& fields) {
  const auto start = static_cast<std::uint32_t>(tiff.size());
  std::uint32_t valuesAt = start + 2 + 12 * static_cast<std::uint32_t>(fields.size()) + 4;
  std::string values;
  PutU16(tiff, static_cast<std::uint16_t>(fields.size()));
  for (const Field& field : fields) {
    PutU16(tiff, field.tag);
    PutU16(tiff, field.type);
    PutU32(tiff, field.count);
    if (field.value.size() <= 4) {
      tiff += field.value;
      tiff.append(4 - field.value.size(), '\0');
    } else {
      PutU32(tiff, valuesAt + static_cast<std::uint32_t>(values.size()));
      values += field.value;
      if (values.size() % 2) values += '\0';  // values start on a word boundary
    }
  }
  PutU32(tiff, 0);  // no further directory
  tiff += values;
  return start;
}

// Writes a pointer to a directory into an entry already placed: the entry's value field.
void PatchU32(std::string& tiff, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) tiff[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::string TwoDigits(int v) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", std::clamp(v, 0, 99));
  return text;
}

std::string DateText(const CalendarTime& t) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d:", std::clamp(t.year, 0, 9999));
  return text + TwoDigits(t.month) + ":" + TwoDigits(t.day);
}

std::string DateTimeText(const CalendarTime& t) {
  return DateText(t) + " " + TwoDigits(t.hour) + ":" + TwoDigits(t.minute) + ":" + TwoDigits(t.second);
}

std::string OffsetText(int minutes) {
  minutes = std::clamp(minutes, -14 * 60, 14 * 60);
  const int magnitude = std::abs(minutes);
  char text[8];
  std::snprintf(text, sizeof text, "%c%02d:%02d", minutes < 0 ? '-' : '+', magnitude / 60, magnitude % 60);
  return text;
}

// A UTF-8 text cut to at most limit bytes, never inside a character.
std::string CutText(const std::string& text, std::size_t limit) {
  if (text.size() <= limit) return text;
  std::size_t end = limit;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

// Degrees, minutes and seconds to the thousandth of a second (3 cm), from the magnitude.
Field DegreesMinutesSeconds(std::uint16_t tag, double degrees, double largest) {
  const auto millis =
      static_cast<std::uint64_t>(std::llround(std::clamp(std::fabs(degrees), 0.0, largest) * 3600e3));
  return Rationals(tag, {{static_cast<std::uint32_t>(millis / 3600000), 1},
                         {static_cast<std::uint32_t>(millis / 60000 % 60), 1},
                         {static_cast<std::uint32_t>(millis % 60000), 1000}});
}

// Metres to the centimetre, or to the metre where centimetres do not fit the tag.
Rational AltitudeRational(double metres) {
  constexpr double kLargest = std::numeric_limits<std::uint32_t>::max();
  const double magnitude = std::fabs(metres);
  if (std::round(magnitude * 100) <= kLargest)
    return {static_cast<std::uint32_t>(std::llround(magnitude * 100)), 100};
  return {static_cast<std::uint32_t>(std::min(std::round(magnitude), kLargest)), 1};
}

std::vector<Field> GpsFields(const GpsFix& fix, const GpsMotion& motion, const CalendarTime& utc) {
  std::vector<Field> fields;
  fields.push_back(Bytes(0x0000, kByte, std::string("\x02\x03\x00\x00", 4)));  // GPSVersionID 2.3
  fields.push_back(Ascii(0x0001, fix.latitude < 0 ? "S" : "N"));
  fields.push_back(DegreesMinutesSeconds(0x0002, fix.latitude, 90));
  fields.push_back(Ascii(0x0003, fix.longitude < 0 ? "W" : "E"));
  fields.push_back(DegreesMinutesSeconds(0x0004, fix.longitude, 180));
  if (fix.altitudeMetres && std::isfinite(*fix.altitudeMetres)) {
    const Rational altitude = AltitudeRational(*fix.altitudeMetres);
    // Below sea level only when something is left below it after rounding.
    const bool below = *fix.altitudeMetres < 0 && altitude.numerator != 0;
    fields.push_back(Bytes(0x0005, kByte, std::string(1, below ? '\x01' : '\x00')));  // GPSAltitudeRef
    fields.push_back(Rationals(0x0006, {altitude}));
  }
  fields.push_back(Rationals(0x0007, {{static_cast<std::uint32_t>(std::clamp(utc.hour, 0, 23)), 1},
                                      {static_cast<std::uint32_t>(std::clamp(utc.minute, 0, 59)), 1},
                                      {static_cast<std::uint32_t>(std::clamp(utc.second, 0, 60)), 1}}));
  // Speed, track and heading to the hundredth, each after its reference: knots, true north.
  const auto hundredths = [](double v) {
    return Rational{static_cast<std::uint32_t>(std::llround(v * 100)), 100};
  };
  const auto direction = [](const std::optional<double>& v) { return v && *v >= 0 && *v < 360; };
  // 359.996 degrees is north again, not 360.00.
  const auto degrees = [](double v) {
    return Rational{static_cast<std::uint32_t>(std::llround(v * 100) % 36000), 100};
  };
  if (motion.groundSpeedKnots && *motion.groundSpeedKnots >= 0 && *motion.groundSpeedKnots <= 1e6) {
    fields.push_back(Ascii(0x000C, "N"));  // GPSSpeedRef: knots
    fields.push_back(Rationals(0x000D, {hundredths(*motion.groundSpeedKnots)}));
  }
  if (direction(motion.trackDegrees)) {
    fields.push_back(Ascii(0x000E, "T"));  // GPSTrackRef: true
    fields.push_back(Rationals(0x000F, {degrees(*motion.trackDegrees)}));
  }
  if (direction(motion.headingDegrees)) {
    fields.push_back(Ascii(0x0010, "T"));  // GPSImgDirectionRef: true
    fields.push_back(Rationals(0x0011, {degrees(*motion.headingDegrees)}));
  }
  fields.push_back(Ascii(0x0012, "WGS-84"));       // GPSMapDatum
  fields.push_back(Ascii(0x001D, DateText(utc)));  // GPSDateStamp
  return fields;
}

}  // namespace

std::string MakeExifBlock(const ExifFacts& facts) {
  constexpr std::uint16_t kExifPointer = 0x8769, kGpsPointer = 0x8825;
  std::vector<Field> ifd0;
  const std::string description = CutText(facts.description, kLongestDescription);
  if (!description.empty()) ifd0.push_back(Ascii(0x010E, description));  // ImageDescription
  const std::string model = CutText(facts.model, 64);
  if (!model.empty()) ifd0.push_back(Ascii(0x0110, model));  // Model: the aircraft
  ifd0.push_back(Rationals(0x011A, {{72, 1}}));              // XResolution
  ifd0.push_back(Rationals(0x011B, {{72, 1}}));              // YResolution
  ifd0.push_back(Short(0x0128, 2));                          // ResolutionUnit: inches
  ifd0.push_back(Ascii(0x0131, facts.software));             // Software
  ifd0.push_back(Short(0x0213, 1));                          // YCbCrPositioning: centred
  ifd0.push_back(Long(kExifPointer, 0));
  const bool gps = facts.gps && std::isfinite(facts.gps->latitude) && std::isfinite(facts.gps->longitude);
  if (gps) ifd0.push_back(Long(kGpsPointer, 0));

  const std::string taken = DateTimeText(facts.localTime);
  const std::string offset = OffsetText(facts.utcOffsetMinutes);
  const std::vector<Field> exif = {
      Bytes(0x9000, kUndefined, "0231"),  // ExifVersion 2.31, the first with the offsets
      Ascii(0x9003, taken),               // DateTimeOriginal
      Ascii(0x9004, taken),               // DateTimeDigitized
      Ascii(0x9011, offset),              // OffsetTimeOriginal
      Ascii(0x9012, offset),              // OffsetTimeDigitized
      Bytes(0x9101, kUndefined, std::string("\x01\x02\x03\x00", 4)),       // ComponentsConfiguration: Y Cb Cr
      Bytes(0xA000, kUndefined, "0100"),                                   // FlashpixVersion
      Short(0xA001, 1),                                                    // ColorSpace: sRGB
      Long(0xA002, static_cast<std::uint32_t>(std::max(facts.width, 0))),  // PixelXDimension
      Long(0xA003, static_cast<std::uint32_t>(std::max(facts.height, 0))),  // PixelYDimension
  };

  std::string tiff = "II";
  PutU16(tiff, 42);
  PutU32(tiff, 8);
  PutDirectory(tiff, ifd0);
  // The pointers are the last entries of IFD0; their value fields sit at fixed places.
  const std::size_t pointers = ifd0.size() - (gps ? 2 : 1);
  const auto pointerValue = [&](std::size_t entry) { return 8 + 2 + 12 * entry + 8; };
  PatchU32(tiff, pointerValue(pointers), PutDirectory(tiff, exif));
  if (gps)
    PatchU32(tiff, pointerValue(pointers + 1),
             PutDirectory(tiff, GpsFields(*facts.gps, facts.motion, facts.utcTime)));
  return std::string("Exif\0\0", 6) + tiff;
}
