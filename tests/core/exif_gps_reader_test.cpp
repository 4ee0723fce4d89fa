// The GPS reader behind the "All snaps" status text: it finds the position the writer put into a
// file, in either byte order, and gives nothing for a block that is missing, out of reach or
// damaged.
#include "imaging/ExifGpsReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "imaging/ExifBlock.h"

namespace {

std::string Marker(unsigned char code, const std::string& payload) {
  const std::size_t length = payload.size() + 2;
  return std::string{'\xFF', static_cast<char>(code), static_cast<char>(length >> 8),
                     static_cast<char>(length & 0xFF)} +
         payload;
}

const std::string kSoi = "\xFF\xD8";
const std::string kJfif = Marker(0xE0, std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14));

std::string Block(std::optional<GpsFix> gps) {
  ExifFacts facts;
  facts.width = 640;
  facts.height = 480;
  facts.software = "Glimpso 1.0.0";
  facts.gps = gps;
  return MakeExifBlock(facts);
}

std::string Head(const std::string& block) {
  return kSoi + kJfif + Marker(0xE1, block) + Marker(0xDA, "scan");
}

// Where the value field of a GPS entry of the writer's block lies (the block is little-endian).
std::size_t ValueField(const std::string& block, std::uint16_t tag, std::uint16_t type) {
  const std::string entry{static_cast<char>(tag), 0, static_cast<char>(type), 0};
  const std::size_t at = block.find(entry, block.find("\x00\x00\x01\x00\x04\x00", 0));
  return at == std::string::npos ? at : at + 8;
}

std::uint32_t U32At(const std::string& block, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<std::uint8_t>(block[at + i]);
  return v;
}

void PutU32At(std::string& block, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) block[at + i] = static_cast<char>(v >> (8 * i));
}

constexpr std::size_t kTiff = 6;  // after "Exif\0\0"

}  // namespace

TEST(ExifGpsReader, ReadsWhatTheWriterWrote) {
  const GpsFix fixes[] = {{52.45, 4.6, 3762.756}, {-35.99366, -125.7285, 100.0},
                          {-16.5, 180.0, 0.0},    {64.1, -179.9999, std::nullopt},
                          {90.0, 0.0, 1280.16},   {-90.0, -45.0, 2835.0},
                          {31.5, 35.5, -429.768}, {0.0, 0.0, 0.0}};
  for (const GpsFix& fix : fixes) {
    SCOPED_TRACE(std::to_string(fix.latitude) + " " + std::to_string(fix.longitude));
    const std::optional<GpsFix> read = ReadJpegGps(Head(Block(fix)));
    ASSERT_TRUE(read);
    EXPECT_NEAR(read->latitude, fix.latitude, 1e-6);
    EXPECT_NEAR(read->longitude, fix.longitude, 1e-6);
    ASSERT_EQ(read->altitudeMetres.has_value(), fix.altitudeMetres.has_value());
    if (fix.altitudeMetres) {
      EXPECT_NEAR(*read->altitudeMetres, *fix.altitudeMetres, 0.005);
    }
  }
  EXPECT_FALSE(ReadJpegGps(Head(Block(std::nullopt)))) << "a block without GPS tags";
}

// Among the first markers only, and never in or past the picture data.
TEST(ExifGpsReader, LooksOnlyAtTheMarkersBeforeThePicture) {
  const std::string exif = Marker(0xE1, Block(GpsFix{10, 20, 30}));
  const std::string xmp = Marker(0xE1, "http://ns.adobe.com/xap/1.0/\0<x/>");
  const std::string large = Marker(0xE2, std::string(60000, 'i'));
  const std::string comment = Marker(0xFE, "made here");
  std::string manyComments;
  for (int i = 0; i < 20; ++i) manyComments += comment;

  EXPECT_TRUE(ReadJpegGps(kSoi + kJfif + xmp + large + comment + exif));
  EXPECT_TRUE(ReadJpegGps(kSoi + "\xFF\xFF" + kJfif.substr(1) + exif)) << "fill bytes before a marker";
  EXPECT_FALSE(ReadJpegGps(kSoi + kJfif + Marker(0xDA, "scan") + exif)) << "after the start of scan";
  EXPECT_FALSE(ReadJpegGps(kSoi + manyComments + exif)) << "beyond the markers looked at";
  EXPECT_FALSE(ReadJpegGps(kJfif + exif)) << "no start of image";
  EXPECT_FALSE(ReadJpegGps(kSoi + "junk" + exif));
  EXPECT_FALSE(ReadJpegGps(""));
}

// A latitude or longitude that cannot be read gives nothing at all, never a position of zeros; an
// altitude that cannot be read is left out.
TEST(ExifGpsReader, DamagedTagsGiveNoPosition) {
  const std::string good = Block(GpsFix{52.45, 4.6, 100.0});
  const auto latitudeValue = [&](const std::string& block) {
    return kTiff + U32At(block, ValueField(block, 0x0002, 5));
  };
  const struct {
    const char* what;
    void (*damage)(std::string& block, std::size_t latitude);
  } cases[] = {
      {"reference letter", [](std::string& b, std::size_t) { b[ValueField(b, 0x0001, 2)] = 'X'; }},
      {"no longitude reference", [](std::string& b, std::size_t) { b[ValueField(b, 0x0003, 2) - 8] = 0x33; }},
      {"latitude beyond the pole", [](std::string& b, std::size_t lat) { PutU32At(b, lat, 91); }},
      {"zero denominator", [](std::string& b, std::size_t lat) { PutU32At(b, lat + 12, 0); }},
      {"latitude of two parts",
       [](std::string& b, std::size_t) { PutU32At(b, ValueField(b, 0x0002, 5) - 4, 2); }},
      {"latitude of another type", [](std::string& b, std::size_t) { b[ValueField(b, 0x0002, 5) - 6] = 4; }},
      {"latitude beyond the block",
       [](std::string& b, std::size_t) { PutU32At(b, ValueField(b, 0x0002, 5), 0xFFFFFFF0); }},
      {"huge count",
       [](std::string& b, std::size_t) { PutU32At(b, ValueField(b, 0x0002, 5) - 4, 0x40000000); }},
      {"GPS directory beyond the block",
       [](std::string& b, std::size_t) {
         b.replace(b.find(std::string("\x25\x88\x04\x00\x01\x00\x00\x00", 8)) + 8, 4, "\xF0\xFF\xFF\x7F");
       }},
      {"no TIFF mark", [](std::string& b, std::size_t) { b[kTiff + 2] = 43; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string block = good;
    c.damage(block, latitudeValue(good));
    EXPECT_FALSE(ReadJpegGps(Head(block)));
  }

  std::string noAltitude = good;
  PutU32At(noAltitude, kTiff + U32At(good, ValueField(good, 0x0006, 5)) + 4, 0);
  const std::optional<GpsFix> read = ReadJpegGps(Head(noAltitude));
  ASSERT_TRUE(read);
  EXPECT_NEAR(read->latitude, 52.45, 1e-6);
  EXPECT_FALSE(read->altitudeMetres);
}

// Every cut of a file's first bytes: a position only when the GPS tags are complete in them.
TEST(ExifGpsReader, AnyCutOfTheHeadIsSafe) {
  const std::string head = Head(Block(GpsFix{-33.9, 151.2, 6.0}));
  int found = 0;
  for (std::size_t length = 0; length <= head.size(); ++length) {
    const std::optional<GpsFix> read = ReadJpegGps(std::string_view(head).substr(0, length));
    if (!read) continue;
    ++found;
    EXPECT_NEAR(read->latitude, -33.9, 1e-6);
  }
  EXPECT_EQ(found, 1 + static_cast<int>(head.size() - head.find("\xFF\xDA"))) << "from the whole APP1 on";
}

// Cameras write Motorola byte order; altitude and its reference may be absent.
TEST(ExifGpsReader, ReadsABigEndianBlock) {
  std::string tiff = "MM";
  const auto u16 = [&](std::uint16_t v) { tiff += {static_cast<char>(v >> 8), static_cast<char>(v)}; };
  const auto u32 = [&](std::uint32_t v) {
    u16(static_cast<std::uint16_t>(v >> 16));
    u16(static_cast<std::uint16_t>(v));
  };
  const auto entry = [&](std::uint16_t tag, std::uint16_t type, std::uint32_t count, std::uint32_t value) {
    u16(tag);
    u16(type);
    u32(count);
    u32(value);
  };
  u16(42);
  u32(8);
  u16(1);  // IFD0 at 8: the GPS pointer only
  entry(0x8825, 4, 1, 26);
  u32(0);
  u16(4);  // the GPS directory at 26, its rationals at 80
  entry(0x0001, 2, 2, 'S' << 24);
  entry(0x0002, 5, 3, 80);
  entry(0x0003, 2, 2, 'W' << 24);
  entry(0x0004, 5, 3, 104);
  u32(0);
  for (std::uint32_t v : {52u, 1u, 27u, 1u, 0u, 1u, 4u, 1u, 36u, 1u, 3000u, 100u}) u32(v);

  const std::optional<GpsFix> read = ReadJpegGps(Head(std::string("Exif\0\0", 6) + tiff));
  ASSERT_TRUE(read);
  EXPECT_NEAR(read->latitude, -52.45, 1e-9);
  EXPECT_NEAR(read->longitude, -(4.6 + 30.0 / 3600), 1e-9);
  EXPECT_FALSE(read->altitudeMetres);
}

// A description longer than any Glimpso writes is cut to what it writes, never inside a
// character: the map and the status never carry more than 4,000 bytes of it.
TEST(ExifGpsReader, ADescriptionIsCutToWhatTheWriterWrites) {
  const auto blockWithDescription = [](const std::string& text) {
    std::string tiff = "MM";
    const auto u16 = [&](std::uint16_t v) { tiff += {static_cast<char>(v >> 8), static_cast<char>(v)}; };
    const auto u32 = [&](std::uint32_t v) {
      u16(static_cast<std::uint16_t>(v >> 16));
      u16(static_cast<std::uint16_t>(v));
    };
    u16(42);
    u32(8);
    u16(1);  // IFD0 at 8: the description only, its text at 26
    u16(0x010E);
    u16(2);
    u32(static_cast<std::uint32_t>(text.size() + 1));
    u32(26);
    u32(0);
    tiff += text;
    tiff += '\0';
    return std::string("Exif\0\0", 6) + tiff;
  };
  const std::string ampersands(64846 - 40, '&');
  const std::string lead(kLongestDescription - 1, 'a');
  const struct {
    std::string text;
    std::string read;
  } cases[] = {
      {ampersands, std::string(kLongestDescription, '&')},
      {lead + "\xC3\xA9" + "tail", lead},     // the 2-byte character across the limit goes
      {lead + "b" + "\xC3\xA9", lead + "b"},  // exactly at the limit
      {"Flight 12 \xC3\xA9t\xC3\xA9", "Flight 12 \xC3\xA9t\xC3\xA9"},  // short: whole
  };
  for (const auto& c : cases) {
    const ExifSnapFacts facts = ReadJpegExif(Head(blockWithDescription(c.text)));
    EXPECT_EQ(facts.description, c.read) << c.text.substr(0, 20) << " (" << c.text.size() << " bytes)";
  }
}
