// The EXIF block of a capture, written into a JPEG file and read back by exiftool (the reference
// reader photo programs agree with) and by the program's own GPS reader.
#include "imaging/ExifBlock.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "imaging/ExifGpsReader.h"
#include "imaging/Jpegvclglue.h"

namespace fs = std::filesystem;

namespace {

using Tags = std::map<std::string, std::string>;  // "GPS:GPSLatitudeRef" -> "N"

ExifFacts SampleFacts(std::optional<GpsFix> gps) {
  ExifFacts facts;
  facts.width = 16;
  facts.height = 8;
  facts.software = "Glimpso 1.0.0";
  facts.description = "Über Schiphol";
  facts.localTime = {2026, 12, 16, 14, 5, 9};
  facts.utcOffsetMinutes = 60;
  facts.utcTime = {2026, 12, 16, 13, 5, 9};
  facts.gps = gps;
  return facts;
}

std::string ReadHead(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ExifFiles : public testing::Test {
 protected:
  void SetUp() override {
    // Named by the test: ctest runs them in processes of their own at once, where `this` may match.
    folder_ = fs::temp_directory_path() /
              (std::string("glimpso-exif-") + testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  std::string Path(const std::string& name) const { return (folder_ / name).string(); }
  fs::path folder_;
};

}  // namespace

// exiftool is a Perl program: the tests that run it are in the native build only.
#ifndef _WIN32
namespace {

void WriteJpeg(const std::string& path, const ExifFacts& facts) {
  vcl::TBitmap picture(facts.width, facts.height);
  SaveToJpgFile(picture, path, 90, FileCreation::Replace, nullptr, MakeExifBlock(facts));
}

// exiftool's reading of each file, numbers as numbers, and its own validation of the structure
// (ExifTool:Validate is "0 0 0" when it found no error, warning or minor warning).
std::map<std::string, Tags> Exiftool(const std::vector<std::string>& files) {
  std::string command = "exiftool -a -G1 -n -S -validate -all";
  for (const std::string& file : files) command += " '" + file + "'";
  command += " 2>&1";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::map<std::string, Tags> result;
  if (!pipe) return result;
  std::string current = files.size() == 1 ? files[0] : "";
  char line[4096];
  while (std::fgets(line, sizeof line, pipe.get())) {
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (text.rfind("======== ", 0) == 0) {
      current = text.substr(9);
      continue;
    }
    if (text.find(" files read") != std::string::npos) continue;  // the summary at the end
    const std::size_t close = text.find("] "), colon = text.find(": ");
    if (text.empty() || text[0] != '[' || close == std::string::npos || colon == std::string::npos) {
      result[current]["unexpected"] += text + "\n";
      continue;
    }
    result[current][text.substr(1, close - 1) + ":" + text.substr(close + 2, colon - close - 2)] =
        text.substr(colon + 2);
  }
  return result;
}

struct PositionCase {
  const char* name;
  std::optional<GpsFix> gps;
  // exiftool's composite values (signed) and references; empty where no tag is expected.
  const char* latitude;
  const char* latitudeRef;
  const char* longitude;
  const char* longitudeRef;
  const char* altitude;
  const char* altitudeRef;
};

const PositionCase kPositions[] = {
    {"amsterdam", GpsFix{52.45, 4.6, 12345 * kMetresPerFoot}, "52.45", "N", "4.6", "E", "3762.76", "0"},
    {"southwest", GpsFix{-(35 + 59.62 / 60), -(125 + 43.71 / 60), 100.0}, "-35.9936666666667", "S",
     "-125.7285", "W", "100", "0"},
    {"date_line_east", GpsFix{-16.5, 180.0, 0.0}, "-16.5", "S", "180", "E", "0", "0"},
    {"date_line_west", GpsFix{64.1, -179.9999, std::nullopt}, "64.1", "N", "-179.9999", "W", "", ""},
    {"north_pole", GpsFix{90.0, 0.0, 4200 * kMetresPerFoot}, "90", "N", "0", "E", "1280.16", "0"},
    {"south_pole", GpsFix{-90.0, 45.0, 2835.0}, "-90", "S", "45", "E", "2835", "0"},
    {"dead_sea", GpsFix{31.5, 35.5, -1410 * kMetresPerFoot}, "31.5", "N", "35.5", "E", "-429.77", "1"},
    {"no_position", std::nullopt, "", "", "", "", "", ""},
};

}  // namespace

TEST_F(ExifFiles, ExiftoolReadsTheTimeTheProgramAndAPositionOfEveryKind) {
  std::vector<std::string> files;
  for (const PositionCase& c : kPositions) {
    files.push_back(Path(std::string(c.name) + ".jpg"));
    WriteJpeg(files.back(), SampleFacts(c.gps));
  }
  const std::map<std::string, Tags> read = Exiftool(files);
  ASSERT_EQ(read.size(), files.size()) << "is exiftool installed (libimage-exiftool-perl)?";

  for (std::size_t i = 0; i < files.size(); ++i) {
    const PositionCase& c = kPositions[i];
    SCOPED_TRACE(c.name);
    Tags tags = read.at(files[i]);
    const auto tag = [&](const std::string& name) { return tags.count(name) ? tags[name] : std::string(); };
    EXPECT_EQ(tag("unexpected"), "");
    EXPECT_EQ(tag("ExifTool:Validate"), "0 0 0") << "no error or warning of any kind";
    EXPECT_EQ(tag("ExifTool:Warning"), "");
    EXPECT_EQ(tag("IFD0:ImageDescription"), "Über Schiphol");
    EXPECT_EQ(tag("IFD0:Software"), "Glimpso 1.0.0");
    EXPECT_EQ(tag("ExifIFD:DateTimeOriginal"), "2026:12:16 14:05:09");
    EXPECT_EQ(tag("ExifIFD:CreateDate"), "2026:12:16 14:05:09") << "DateTimeDigitized";
    EXPECT_EQ(tag("ExifIFD:OffsetTimeOriginal"), "+01:00");
    EXPECT_EQ(tag("ExifIFD:ExifImageWidth"), "16");
    EXPECT_EQ(tag("ExifIFD:ExifImageHeight"), "8");
    EXPECT_EQ(tag("File:ImageWidth"), "16");

    EXPECT_EQ(tag("Composite:GPSLatitude"), c.latitude);
    EXPECT_EQ(tag("GPS:GPSLatitudeRef"), c.latitudeRef);
    EXPECT_EQ(tag("Composite:GPSLongitude"), c.longitude);
    EXPECT_EQ(tag("GPS:GPSLongitudeRef"), c.longitudeRef);
    EXPECT_EQ(tag("Composite:GPSAltitude"), c.altitude);
    EXPECT_EQ(tag("GPS:GPSAltitudeRef"), c.altitudeRef);
    if (c.gps) {
      EXPECT_EQ(tag("GPS:GPSVersionID"), "2 3 0 0");
      EXPECT_EQ(tag("GPS:GPSMapDatum"), "WGS-84");
      EXPECT_EQ(tag("Composite:GPSDateTime"), "2026:12:16 13:05:09Z");
    } else {
      for (const auto& [name, value] : tags) EXPECT_NE(name.rfind("GPS:", 0), 0u) << name << " = " << value;
    }
  }
}

// Heading, track and speed where they are known and sound, each with its reference, and the
// aircraft as the Model; what is no value (1e30, NaN, out of range) gives no tag at all.
TEST_F(ExifFiles, ExiftoolReadsHeadingTrackSpeedAndTheAircraft) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct MotionCase {
    std::optional<double> heading, track, speed;
    const char *headingTag, *trackTag, *speedTag;
  } cases[] = {
      {241.5, 240.94, 121.456, "241.5", "240.94", "121.46"},
      {std::nullopt, 359.996, 0.0, "", "0", "0"},
      {1e30, nan, -3.0, "", "", ""},
      {360.0, -0.5, nan, "", "", ""},
  };
  std::vector<std::string> files;
  for (const MotionCase& c : cases) {
    ExifFacts facts = SampleFacts(GpsFix{52.45, 4.6, 100.0});
    facts.motion = {c.heading, c.track, c.speed};
    facts.model = files.empty() ? "B738 PH-BXA" : "";
    files.push_back(Path("motion" + std::to_string(files.size()) + ".jpg"));
    WriteJpeg(files.back(), facts);
  }
  const std::map<std::string, Tags> read = Exiftool(files);
  ASSERT_EQ(read.size(), files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(i);
    Tags tags = read.at(files[i]);
    const auto tag = [&](const std::string& name) { return tags.count(name) ? tags[name] : std::string(); };
    EXPECT_EQ(tag("ExifTool:Validate"), "0 0 0");
    EXPECT_EQ(tag("GPS:GPSImgDirection"), cases[i].headingTag);
    EXPECT_EQ(tag("GPS:GPSImgDirectionRef"), *cases[i].headingTag ? "T" : "");
    EXPECT_EQ(tag("GPS:GPSTrack"), cases[i].trackTag);
    EXPECT_EQ(tag("GPS:GPSTrackRef"), *cases[i].trackTag ? "T" : "");
    EXPECT_EQ(tag("GPS:GPSSpeed"), cases[i].speedTag);
    EXPECT_EQ(tag("GPS:GPSSpeedRef"), *cases[i].speedTag ? "N" : "");
    EXPECT_EQ(tag("IFD0:Model"), i == 0 ? "B738 PH-BXA" : "");
    // The program's own reader agrees.
    const ExifSnapFacts facts = ReadJpegExif(ReadHead(files[i]));
    EXPECT_EQ(facts.model, i == 0 ? "B738 PH-BXA" : "");
    EXPECT_EQ(facts.motion.headingDegrees.has_value(), *cases[i].headingTag != 0);
    EXPECT_EQ(facts.motion.trackDegrees.has_value(), *cases[i].trackTag != 0);
    if (*cases[i].speedTag) {
      EXPECT_NEAR(facts.motion.groundSpeedKnots.value(), std::stod(cases[i].speedTag), 1e-9);
    }
  }
}

// The time's offset from UTC on either side of it, and in quarter hours; a description too long
// for the block is cut at a character, not inside one.
TEST_F(ExifFiles, OffsetsAndALongDescription) {
  const struct {
    int minutes;
    const char* text;
  } offsets[] = {{0, "+00:00"}, {-300, "-05:00"}, {345, "+05:45"}, {-570, "-09:30"}, {14 * 60, "+14:00"}};
  std::vector<std::string> files;
  for (const auto& o : offsets) {
    ExifFacts facts = SampleFacts(std::nullopt);
    facts.utcOffsetMinutes = o.minutes;
    facts.description = std::string(kLongestDescription - 1, 'x') + "ü and more";
    files.push_back(Path("offset" + std::to_string(files.size()) + ".jpg"));
    WriteJpeg(files.back(), facts);
  }
  const std::map<std::string, Tags> read = Exiftool(files);
  ASSERT_EQ(read.size(), files.size());
  for (std::size_t i = 0; i < files.size(); ++i) {
    Tags tags = read.at(files[i]);
    EXPECT_EQ(tags["ExifIFD:OffsetTimeOriginal"], offsets[i].text);
    EXPECT_EQ(tags["ExifTool:Validate"], "0 0 0");
    EXPECT_EQ(tags["IFD0:ImageDescription"], std::string(kLongestDescription - 1, 'x'));
  }
}

#endif

// The block changes nothing in the picture: the same pixels decode with and without it.
TEST_F(ExifFiles, ThePixelsAreTheSameWithAndWithoutTheBlock) {
  vcl::TBitmap picture(33, 17);
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x < 33 * 3; ++x) picture.ScanLine(y)[x] = static_cast<std::uint8_t>(x * 7 + y * 13);
  ASSERT_TRUE(SaveToJpgFile(picture, Path("plain.jpg"), 90));
  ASSERT_TRUE(SaveToJpgFile(picture, Path("exif.jpg"), 90, FileCreation::Replace, nullptr,
                            MakeExifBlock(SampleFacts(GpsFix{1, 2, 3}))));
  vcl::TBitmap plain, exif;
  LoadFromJpgFile(plain, Path("plain.jpg"));
  LoadFromJpgFile(exif, Path("exif.jpg"));
  ASSERT_EQ(exif.Width(), 33);
  ASSERT_EQ(exif.Height(), 17);
  for (int y = 0; y < 17; ++y) EXPECT_EQ(std::memcmp(plain.ScanLine(y), exif.ScanLine(y), 33 * 3), 0) << y;
  // Right after the JFIF header (SOI, then APP0 of 16 bytes).
  const std::string head = ReadHead(Path("exif.jpg"));
  EXPECT_EQ(head.substr(20, 2), "\xFF\xE1");
  EXPECT_EQ(head.substr(24, 6), std::string("Exif\0\0", 6));
}
