#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The two camera sounds are played straight from the program's resources, so their headers
// must describe exactly the format the program promises: PCM, mono, 22,050 Hz, 8 bits.

namespace {

// The source tree as this process can open it; under Wine a Unix path is reached through Z:.
std::string SourceFile(const std::string& relative) {
  std::string path = std::string(GLIMPSO_SOURCE_DIR) + "/" + relative;
#ifdef _WIN32
  if (!path.empty() && path[0] == '/') path = "Z:" + path;
#endif
  return path;
}

std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
std::string Tag(const std::vector<std::uint8_t>& b, std::size_t at) {
  return {b.begin() + at, b.begin() + at + 4};
}

struct Sound {
  const char* file;
  std::uint32_t sampleBytes;
};

class SoundResource : public testing::TestWithParam<Sound> {};

TEST_P(SoundResource, IsMono8BitPcmAt22050HzWithTheExpectedLength) {
  const Sound sound = GetParam();
  const std::vector<std::uint8_t> wav = ReadFile(SourceFile(sound.file));
  ASSERT_GE(wav.size(), 44u) << "missing or truncated: " << SourceFile(sound.file);

  EXPECT_EQ(Tag(wav, 0), "RIFF");
  EXPECT_EQ(U32(wav, 4), wav.size() - 8);
  EXPECT_EQ(Tag(wav, 8), "WAVE");

  ASSERT_EQ(Tag(wav, 12), "fmt ");
  ASSERT_EQ(U32(wav, 16), 16u);
  EXPECT_EQ(U16(wav, 20), 1) << "format tag (PCM)";
  EXPECT_EQ(U16(wav, 22), 1) << "channels";
  EXPECT_EQ(U32(wav, 24), 22050u) << "samples per second";
  EXPECT_EQ(U32(wav, 28), 22050u) << "bytes per second";
  EXPECT_EQ(U16(wav, 32), 1) << "block align";
  EXPECT_EQ(U16(wav, 34), 8) << "bits per sample";

  ASSERT_EQ(Tag(wav, 36), "data");
  EXPECT_EQ(U32(wav, 40), sound.sampleBytes);
  // An odd-sized chunk is followed by one pad byte, and nothing else follows.
  EXPECT_EQ(wav.size(), 44u + sound.sampleBytes + sound.sampleBytes % 2);
}

INSTANTIATE_TEST_SUITE_P(Camera, SoundResource,
                         testing::Values(Sound{"src/resources/Shutter.wav", 1732},
                                         Sound{"src/resources/Transport.wav", 12673}),
                         [](const testing::TestParamInfo<Sound>& info) {
                           return std::string(info.param.file).find("Shutter") != std::string::npos
                                      ? "Shutter"
                                      : "Transport";
                         });

}  // namespace
