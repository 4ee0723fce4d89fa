// The resources built into Glimpso.exe: sounds, airport table, icon, manifest and version.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "GlimpsoVersion.h"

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
  const std::string_view manifest = Bytes(MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));  // RT_MANIFEST
  EXPECT_NE(manifest.find("PerMonitorV2"), std::string_view::npos);
  EXPECT_NE(
      manifest.find("<longPathAware xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">true<"),
      std::string_view::npos);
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

// Windows picks the icon image of the size it needs (16 to 32 px in the tray and title bar,
// 32 to 64 in Explorer, 256 in large views): each of those must be there, none scaled.
TEST_F(ProgramResources, IconHasAnImageForEverySizeWindowsAsksFor) {
  const std::string_view group = Bytes("MAINICON", MAKEINTRESOURCEA(14));  // RT_GROUP_ICON
  ASSERT_GE(group.size(), 6u);
  auto u8 = [&](std::size_t at) { return unsigned(std::uint8_t(group[at])); };
  auto u16 = [&](std::size_t at) { return u8(at) | u8(at + 1) << 8; };
  const unsigned count = u16(4);
  ASSERT_EQ(group.size(), 6 + 14 * count);  // header, then an entry of 14 bytes per image

  std::set<int> sizes;
  for (unsigned i = 0; i < count; ++i) {
    const std::size_t entry = 6 + 14 * i;
    const int side = u8(entry) == 0 ? 256 : int(u8(entry));
    SCOPED_TRACE(side);
    EXPECT_EQ(u8(entry + 1), u8(entry));  // square
    EXPECT_EQ(u16(entry + 6), 32u);       // bits per pixel: colour with alpha
    sizes.insert(side);

    // Asked for exactly this size, the system takes this image, and it loads at this size.
    const int id = LookupIconIdFromDirectoryEx(reinterpret_cast<PBYTE>(const_cast<char*>(group.data())), TRUE,
                                               side, side, LR_DEFAULTCOLOR);
    EXPECT_EQ(id, int(u16(entry + 12)));
    const std::string_view image = Bytes(MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(3));  // RT_ICON
    HICON icon = CreateIconFromResourceEx(reinterpret_cast<PBYTE>(const_cast<char*>(image.data())),
                                          DWORD(image.size()), TRUE, 0x00030000, side, side, LR_DEFAULTCOLOR);
    ASSERT_TRUE(icon);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAP colour{};
    GetObjectW(info.hbmColor, sizeof colour, &colour);
    EXPECT_EQ(colour.bmWidth, side);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
  }
  EXPECT_EQ(sizes, (std::set<int>{16, 20, 24, 32, 40, 48, 64, 256}));
}

// What Explorer shows under Properties, Details: taken from the one version of the project.
TEST(ProgramVersion, ResourceCarriesTheProjectVersion) {
  const std::string path = e2e::BinProgram("Glimpso.exe");
  const std::wstring file(path.begin(), path.end());
  std::vector<char> block(GetFileVersionInfoSizeW(file.c_str(), nullptr));
  ASSERT_FALSE(block.empty());
  ASSERT_TRUE(GetFileVersionInfoW(file.c_str(), 0, DWORD(block.size()), block.data()));

  void* data = nullptr;
  UINT size = 0;
  ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", &data, &size));
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(data);
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  EXPECT_EQ(fixed->dwFileVersionMS, DWORD(GLIMPSO_VERSION_MAJOR << 16 | GLIMPSO_VERSION_MINOR));
  EXPECT_EQ(fixed->dwFileVersionLS, DWORD(GLIMPSO_VERSION_PATCH << 16));
  EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
  EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
  EXPECT_EQ(fixed->dwFileType, DWORD(VFT_APP));

  auto text = [&](const std::wstring& name) -> std::wstring {
    const std::wstring query = L"\\StringFileInfo\\040904B0\\" + name;
    wchar_t* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), query.c_str(), reinterpret_cast<void**>(&value), &length))
      return L"(missing)";
    return std::wstring(value, wcsnlen(value, length));
  };
  const std::string_view version = GLIMPSO_VERSION;
  const std::wstring wideVersion(version.begin(), version.end());
  EXPECT_EQ(text(L"FileVersion"), wideVersion);
  EXPECT_EQ(text(L"ProductVersion"), wideVersion);
  EXPECT_EQ(text(L"FileDescription"), L"Glimpso screenshot tool");
  EXPECT_EQ(text(L"ProductName"), L"Glimpso");
  EXPECT_EQ(text(L"OriginalFilename"), L"Glimpso.exe");
  EXPECT_EQ(text(L"LegalCopyright"), L"Copyright (c) 2026 the Glimpso developers");
}
