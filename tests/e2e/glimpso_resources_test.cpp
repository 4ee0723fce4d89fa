// The resources built into Glimpso.exe: sounds, airport table, icon and manifest.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string_view>

#include "e2e/support/PeerProcess.h"
#include "imaging/Jpegvclglue.h"

namespace {

class ProgramResources : public ::testing::Test {
 protected:
  void SetUp() override {
    module = LoadLibraryExA(e2e::BinProgram("Glimpso.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_TRUE(module);
  }
  void TearDown() override { FreeLibrary(module); }

  std::string_view Bytes(const char* name, const char* type) const {
    HRSRC info = FindResourceA(module, name, type);
    if (!info) return {};
    return {static_cast<const char*>(LockResource(LoadResource(module, info))), SizeofResource(module, info)};
  }

  HMODULE module = nullptr;
};

// Size of the sample data of a PCM WAVE file, checking its format on the way.
std::uint32_t WaveSampleBytes(std::string_view wave) {
  EXPECT_GE(wave.size(), 44u);
  EXPECT_EQ(wave.substr(0, 4), "RIFF");
  EXPECT_EQ(wave.substr(8, 8), "WAVEfmt ");
  auto u16 = [&](std::size_t at) {
    return std::uint16_t(std::uint8_t(wave[at]) | std::uint8_t(wave[at + 1]) << 8);
  };
  auto u32 = [&](std::size_t at) { return std::uint32_t(u16(at) | u16(at + 2) << 16); };
  EXPECT_EQ(u16(20), 1u);      // PCM
  EXPECT_EQ(u16(22), 1u);      // mono
  EXPECT_EQ(u32(24), 22050u);  // samples per second
  EXPECT_EQ(u16(34), 8u);      // bits per sample
  EXPECT_EQ(wave.substr(36, 4), "data");
  return u32(40);
}

}  // namespace

TEST_F(ProgramResources, CameraSoundsInTheirFormat) {
  EXPECT_EQ(WaveSampleBytes(Bytes("SHUTTER", "WAVE")), 1732u);
  EXPECT_EQ(WaveSampleBytes(Bytes("TRANSPORT", "WAVE")), 12673u);
}

TEST_F(ProgramResources, AirportTableBeginsWithItsCommentLines) {
  const std::string_view table = Bytes("ICAO", MAKEINTRESOURCEA(10));  // RT_RCDATA
  ASSERT_GT(table.size(), 1000000u);
  EXPECT_EQ(table.substr(0, 1), ";");
  EXPECT_NE(table.find("\r\n;ICAO\tLatitude\tLongitude\tCity/Airport\r\n"), std::string_view::npos);
  EXPECT_EQ(table.substr(table.size() - 2), "\r\n");
}

TEST_F(ProgramResources, IconAndManifest) {
  EXPECT_TRUE(FindResourceA(module, "MAINICON", MAKEINTRESOURCEA(14)));                // RT_GROUP_ICON
  const std::string_view manifest = Bytes(MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));  // RT_MANIFEST
  EXPECT_NE(manifest.find("PerMonitorV2"), std::string_view::npos);
  EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls"), std::string_view::npos);
}

TEST_F(ProgramResources, PlaceholderPreviewIsA320By256SeaAndSky) {
  const std::string_view jpeg = Bytes("NONE_JPG", MAKEINTRESOURCEA(10));  // RT_RCDATA
  ASSERT_FALSE(jpeg.empty());
  vcl::TBitmap placeholder;
  LoadFromJpgMemory(placeholder, jpeg);
  ASSERT_EQ(placeholder.Width(), 320);
  ASSERT_EQ(placeholder.Height(), 256);
  const std::uint8_t* sky = placeholder.ScanLine(4) + 3 * 4;  // blue, green, red
  const std::uint8_t* sea = placeholder.ScanLine(250) + 3 * 4;
  EXPECT_GT(sky[0], sky[2] + 60);
  EXPECT_GT(sea[0], sea[2] + 40);
  const std::uint8_t* letter = placeholder.ScanLine(128) + 3 * 38;  // the left stroke of the N
  EXPECT_GT(letter[2], 180);
  EXPECT_LT(letter[1], 60);
}
