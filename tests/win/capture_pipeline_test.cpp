#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "base/Exception.h"
#include "capture/CapturePipeline.h"
#include "imaging/Antialias.h"
#include "imaging/ExifGpsReader.h"
#include "settings/Settings.h"
#include "vcl/WideText.h"

namespace {

std::size_t FilesIn(const std::string& folder) {
  std::size_t count = 0;
  WIN32_FIND_DATAW entry;
  const HANDLE search = FindFirstFileW(vcl::ToWide(folder + "\\*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return 0;
  do {
    if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++count;
  } while (FindNextFileW(search, &entry));
  FindClose(search);
  return count;
}

// Noise compresses badly: its JPEG file is larger than the pixels' count in bytes.
vcl::TBitmap Noise(int width, int height) {
  vcl::TBitmap bitmap(width, height);
  bitmap.SetPixelFormat(vcl::TPixelFormat::pf24bit);
  std::minstd_rand random(7);
  for (int y = 0; y < height; ++y) {
    std::uint8_t* row = bitmap.ScanLine(y);
    for (int x = 0; x < width * 3; ++x) row[x] = static_cast<std::uint8_t>(random());
  }
  return bitmap;
}

// Settings that write into a new folder of that name in the temporary folder, without the
// simulator line.
CaptureSettings SettingsForNewFolder(const std::string& folderName, const std::string& prefix) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  CaptureSettings settings = CaptureSettingsFrom(Settings{}, "C:\\");
  settings.folder = vcl::FromWide(temp) + folderName + "-" + std::to_string(GetCurrentProcessId());
  settings.prefix = prefix;
  settings.simulatorLine = false;
  EXPECT_TRUE(CreateDirectoryW(vcl::ToWide(settings.folder).c_str(), nullptr)) << settings.folder;
  return settings;
}

}  // namespace

// A disk that fills up during the save: the error is raised, no file stays behind, and the
// next capture that fits takes the first number. Needs a small file system as the folder
// (GLIMPSO_SMALL_DISK, e.g. a tmpfs of 64 KB).
TEST(CapturePipeline, AFullDiskLeavesNoBrokenFile) {
  const char* smallDisk = std::getenv("GLIMPSO_SMALL_DISK");
  if (!smallDisk) GTEST_SKIP() << "GLIMPSO_SMALL_DISK names no small file system";
  CaptureSettings settings = CaptureSettingsFrom(Settings{}, "C:\\");
  settings.folder = smallDisk;
  settings.prefix = "Full";
  settings.quality = 100;
  settings.simulatorLine = false;
  settings.sounds = false;
  const auto noMessage = [](const std::string&) {};
  CapturePipeline pipeline;
  std::string saved = "none";

  vcl::TBitmap large = Noise(640, 480);
  EXPECT_THROW(pipeline.Process(large, settings, TakenAt{}, noMessage, saved), vcl::Exception);
  EXPECT_EQ(FilesIn(settings.folder), 0u);
  EXPECT_EQ(saved, "none");

  vcl::TBitmap small = Noise(16, 16);
  pipeline.Process(small, settings, TakenAt{}, noMessage, saved);
  EXPECT_EQ(saved.substr(saved.size() - 8), "-001.jpg");
  EXPECT_EQ(FilesIn(settings.folder), 1u);
  DeleteFileA(saved.c_str());
}

// Folder and prefix outside the ANSI code page: the file is written under its true name, and
// only the numbered file is left in the folder.
TEST(CapturePipeline, WritesIntoACyrillicFolderUnderACyrillicPrefix) {
  const CaptureSettings settings = SettingsForNewFolder("Снимки", "Кадр");
  CapturePipeline pipeline;
  std::string saved;
  vcl::TBitmap picture = Noise(32, 16);
  pipeline.Process(
      picture, settings, TakenAt{}, [](const std::string&) {}, saved);

  EXPECT_EQ(saved, settings.folder + "\\Кадр-" + UtcDateText() + "-001.jpg");
  EXPECT_NE(GetFileAttributesW(vcl::ToWide(saved).c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(FilesIn(settings.folder), 1u) << "no temporary file stays";
  DeleteFileW(vcl::ToWide(saved).c_str());
  RemoveDirectoryW(vcl::ToWide(settings.folder).c_str());
}

// The "Last snap" thumbnail is a quarter of the capture whether the file is written at full or
// at half size, and the same bytes two halvings give; odd sizes lose their last column and row.
TEST(CapturePipeline, TheThumbnailIsAQuarterOfTheCapture) {
  CaptureSettings settings = SettingsForNewFolder("glimpso-thumbnail", "Thumb");
  settings.overlay.clear();
  CapturePipeline pipeline;
  for (const bool halfSize : {false, true, false}) {
    SCOPED_TRACE(halfSize ? "half size" : "full size");
    settings.halfSize = halfSize;
    vcl::TBitmap capture = Noise(103, 61), expected;
    HalfSize(capture, expected);
    HalfSize(expected, expected);
    std::string saved;
    pipeline.Process(
        capture, settings, TakenAt{}, [](const std::string&) {}, saved);
    DeleteFileA(saved.c_str());

    const vcl::TBitmap& thumbnail = pipeline.Thumbnail();
    ASSERT_EQ(thumbnail.Width(), 25);
    ASSERT_EQ(thumbnail.Height(), 15);
    for (int y = 0; y < 15; ++y)
      ASSERT_EQ(std::memcmp(thumbnail.ScanLine(y), expected.ScanLine(y), 25 * 3), 0) << "row " << y;
  }
  RemoveDirectoryW(vcl::ToWide(settings.folder).c_str());
}

// A file that has the next number already is left as it is: the capture takes the number after
// it, and no temporary file stays.
TEST(CapturePipeline, AnExistingFileKeepsItsNameAndContent) {
  const CaptureSettings settings = SettingsForNewFolder("glimpso-taken", "Taken");
  const std::string first = settings.folder + "\\Taken-" + UtcDateText() + "-001.jpg";
  const HANDLE file = CreateFileA(first.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(file, "mine", 4, &written, nullptr);
  CloseHandle(file);

  CapturePipeline pipeline;
  std::string saved;
  vcl::TBitmap picture = Noise(40, 30);
  pipeline.Process(
      picture, settings, TakenAt{}, [](const std::string&) {}, saved);
  EXPECT_EQ(saved, settings.folder + "\\Taken-" + UtcDateText() + "-002.jpg");
  WIN32_FILE_ATTRIBUTE_DATA kept{};
  ASSERT_TRUE(GetFileAttributesExA(first.c_str(), GetFileExInfoStandard, &kept));
  EXPECT_EQ(kept.nFileSizeLow, 4u);
  EXPECT_EQ(FilesIn(settings.folder), 2u);

  DeleteFileA(first.c_str());
  DeleteFileA(saved.c_str());
  RemoveDirectoryA(settings.folder.c_str());
}

// The GPS tags carry the simulator's position only when the simulator is asked (its line is on),
// the geotag setting is on, and latitude and longitude came back; the overlay is the description.
TEST(CapturePipeline, GpsTagsOnlyWhenAskedForAndKnown) {
  const struct {
    bool simulatorLine;
    bool geotag;
    bool positionKnown;
    bool gpsExpected;
  } cases[] = {
      {true, true, true, true},
      {true, false, true, false},
      {false, true, true, false},
      {true, true, false, false},
  };
  CaptureSettings settings = SettingsForNewFolder("glimpso-geotag", "Geo");
  CapturePipeline pipeline;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.simulatorLine) + std::to_string(c.geotag) +
                 std::to_string(c.positionKnown));
    settings.simulatorLine = c.simulatorLine;
    settings.geotag = c.geotag;
    TakenAt taken;
    if (c.positionKnown) taken.position.position = GeoPosition{-33.9, 151.2, -20};
    vcl::TBitmap picture = Noise(40, 30);
    std::string saved;
    pipeline.Process(
        picture, settings, taken, [](const std::string&) {}, saved);
    const std::optional<GpsFix> fix = ReadJpegFileGps(saved);
    EXPECT_EQ(fix.has_value(), c.gpsExpected);
    if (fix) {
      EXPECT_NEAR(fix->latitude, -33.9, 1e-6);
      EXPECT_NEAR(fix->longitude, 151.2, 1e-6);
      EXPECT_NEAR(fix->altitudeMetres.value_or(0), -20 * 0.3048, 0.005);
    }
    DeleteFileA(saved.c_str());
  }
  RemoveDirectoryA(settings.folder.c_str());
}

// A picture that waited (behind "Create folder?", say) tells the moment it was taken off the
// clipboard, not the moment it was saved: the times and the position it brings are written.
TEST(CapturePipeline, TheFileTellsTheMomentOfTaking) {
  CaptureSettings settings = SettingsForNewFolder("glimpso-moment", "Moment");
  settings.simulatorLine = true;
  TakenAt taken;
  taken.moment = {{2001, 2, 3, 0, 30, 6}, 60, {2001, 2, 2, 23, 30, 6}};
  taken.position.position = GeoPosition{52.45, 4.6, 350};
  CapturePipeline pipeline;
  vcl::TBitmap picture = Noise(40, 30);
  std::string saved;
  pipeline.Process(
      picture, settings, taken, [](const std::string&) {}, saved);
  std::string head(4096, '\0');
  if (FILE* file = _wfopen(vcl::ToWide(saved).c_str(), L"rb")) {
    head.resize(std::fread(head.data(), 1, head.size(), file));
    std::fclose(file);
  }
  EXPECT_NE(head.find("2001:02:03 00:30:06"), std::string::npos) << "the local time of taking";
  EXPECT_NE(head.find("+01:00"), std::string::npos) << "its offset from UTC";
  EXPECT_NE(head.find(std::string("2001:02:02\0", 11)), std::string::npos) << "the GPS tags' UTC date";
  const std::optional<GpsFix> fix = ReadJpegFileGps(saved);
  ASSERT_TRUE(fix);
  EXPECT_NEAR(fix->latitude, 52.45, 1e-6);
  DeleteFileW(vcl::ToWide(saved).c_str());
  RemoveDirectoryW(vcl::ToWide(settings.folder).c_str());
}

// A rename that fails for another reason than a taken name ends the capture with its error; the
// file it meant to name is not the capture, so the last saved file is not set to it, and no
// file stays. The name here is fine on Windows (220 UTF-16 units), but its 420 bytes of UTF-8
// are too long for a Linux file name, so under Wine the rename itself fails.
TEST(CapturePipeline, AFailedRenameNamesNoFile) {
  std::string prefix;
  for (int i = 0; i < 200; ++i) prefix += "Я";
  const CaptureSettings settings = SettingsForNewFolder("glimpso-rename", prefix);
  CapturePipeline pipeline;
  std::string saved = "none";
  vcl::TBitmap picture = Noise(16, 16);
  try {
    pipeline.Process(
        picture, settings, TakenAt{}, [](const std::string&) {}, saved);
    DeleteFileW(vcl::ToWide(saved).c_str());
    RemoveDirectoryW(vcl::ToWide(settings.folder).c_str());
    GTEST_SKIP() << "this file system takes the name";
  } catch (const vcl::Exception& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Save screenshot: Can't rename '", 0), 0u) << e.what();
  }
  EXPECT_EQ(saved, "none");
  EXPECT_EQ(FilesIn(settings.folder), 0u);
  RemoveDirectoryW(vcl::ToWide(settings.folder).c_str());
}
