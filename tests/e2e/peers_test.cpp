// The test peers themselves: clipput's text and pictures of every kind reach other
// processes intact and the right way up, and chainviewer follows the viewer chain. These
// also pin down what Wine does with each kind of clipboard bitmap.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/Exception.h"
#include "common/ChainViewerProtocol.h"
#include "e2e/support/Peers.h"
#include "pictures/DesktopImage.h"
#include "pictures/TestPattern.h"

using namespace e2e;

namespace {

constexpr int kWidth = 37, kHeight = 23;  // odd, so every depth has row padding
const std::string kPictureSize = std::to_string(kWidth) + "x" + std::to_string(kHeight);

void PutText(const std::string& text) {
  const RunResult put = RunClipput({"--text", text});
  ASSERT_EQ(put.exitCode, 0u) << put.output;
}

class Peers : public testing::Test {
 protected:
  void SetUp() override { PutText("before"); }
  TempFolder folder_;
};

std::string Hex8(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(value));
  return text;
}

// ---- clipput ----

TEST_F(Peers, ClipputTextArrivesAndSurvivesItsExit) {
  // Quotes and backslashes, one of them last, must survive the command line.
  const std::string text = "Glimpso \"quoted\" text \\ 123 \\";
  PutText(text);
  EXPECT_EQ(ReadClipboardText(), text);
  EXPECT_FALSE(ReadClipboardBitmap().has_value());
}

TEST_F(Peers, ClipputEmptyLeavesNothing) {
  ASSERT_EQ(RunClipput({"--empty"}).exitCode, 0u);
  EXPECT_FALSE(ReadClipboardText().has_value());
  EXPECT_FALSE(ReadClipboardBitmap().has_value());
}

struct PictureKind {
  std::string name;
  std::vector<std::string> args;
  int colours;  // of the test pattern that clipput makes for this kind
};

void PrintTo(const PictureKind& kind, std::ostream* out) {
  *out << kind.name;
}

class ClipputPicture : public Peers, public testing::WithParamInterface<PictureKind> {};

TEST_P(ClipputPicture, ArrivesAsTheSamePixelsTheRightWayUp) {
  std::vector<std::string> args{"--picture", kPictureSize};
  args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
  const RunResult put = RunClipput(args);
  ASSERT_EQ(put.exitCode, 0u) << put.output;

  const std::optional<vcl::TBitmap> read = ReadClipboardBitmap();
  ASSERT_TRUE(read.has_value()) << "no CF_BITMAP offered";
  const vcl::TBitmap expected = testsupport::MakeTestPattern(kWidth, kHeight, GetParam().colours);
  EXPECT_EQ(FirstDifference(*read, expected), "");
}

std::vector<PictureKind> AllPictureKinds() {
  std::vector<PictureKind> kinds{{"Ddb", {"--as", "ddb"}, 8}};
  struct Depth {
    const char* name;
    std::vector<std::string> args;
  };
  const Depth depths[] = {{"Dib1", {"--bpp", "1"}},
                          {"Dib4", {"--bpp", "4"}},
                          {"Dib8", {"--bpp", "8"}},
                          {"Dib16x555", {"--bpp", "16"}},
                          {"Dib16x565Bitfields", {"--bpp", "16", "--bitfields"}},
                          {"Dib24", {"--bpp", "24"}},
                          {"Dib32", {"--bpp", "32"}},
                          {"Dib32RedLowBitfields", {"--bpp", "32", "--bitfields"}}};
  for (const Depth& d : depths)
    for (const char* orientation : {"--bottom-up", "--top-down"}) {
      std::vector<std::string> args{"--as", "dib"};
      args.insert(args.end(), d.args.begin(), d.args.end());
      args.push_back(orientation);
      const std::string name = std::string(d.name) + (orientation[2] == 'b' ? "BottomUp" : "TopDown");
      kinds.push_back({name, args, d.args[1] == "1" ? 2 : 8});
    }
  return kinds;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, ClipputPicture, testing::ValuesIn(AllPictureKinds()),
                         [](const testing::TestParamInfo<PictureKind>& info) { return info.param.name; });

// Wine hands a bitmap to another process as its BITMAP header and GetBitmapBits bytes, and
// the reading side refuses a header that points at DIB section bits: GetClipboardData
// then returns the raw transfer memory, which is no bitmap. Windows shares the section.
TEST_F(Peers, ClipputDibSectionAsBitmapIsReadableOnlyOnWindows) {
  const RunResult put = RunClipput({"--picture", kPictureSize, "--as", "section"});
  ASSERT_EQ(put.exitCode, 0u) << put.output;
  if (RunningUnderWine()) {
    EXPECT_THROW(ReadClipboardBitmap(), vcl::Exception);
  } else {
    const std::optional<vcl::TBitmap> read = ReadClipboardBitmap();
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(FirstDifference(*read, testsupport::MakeTestPattern(kWidth, kHeight)), "");
  }
}

void WriteBmpFile(const std::string& path, const vcl::TBitmap& picture) {
  const std::uint32_t rowBytes = static_cast<std::uint32_t>(picture.RowBytes());
  const std::uint32_t pixelBytes = rowBytes * picture.Height();
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;  // "BM"
  file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
  file.bfSize = file.bfOffBits + pixelBytes;
  BITMAPINFOHEADER info{};
  info.biSize = sizeof info;
  info.biWidth = picture.Width();
  info.biHeight = picture.Height();  // bottom-up, as most files are
  info.biPlanes = 1;
  info.biBitCount = 24;
  info.biSizeImage = pixelBytes;
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof file);
  out.write(reinterpret_cast<const char*>(&info), sizeof info);
  for (int y = picture.Height() - 1; y >= 0; --y)
    out.write(reinterpret_cast<const char*>(picture.ScanLine(y)), rowBytes);
}

TEST_F(Peers, ClipputPutsTheBmpFilesPixels) {
  const vcl::TBitmap picture = testsupport::MakeTestPattern(kWidth, kHeight);
  const std::string bmp = folder_.File("pattern.bmp");
  WriteBmpFile(bmp, picture);
  for (const char* kind : {"ddb", "dib"}) {
    const RunResult put = RunClipput({"--bmp", bmp, "--as", kind});
    ASSERT_EQ(put.exitCode, 0u) << put.output;
    const std::optional<vcl::TBitmap> read = ReadClipboardBitmap();
    ASSERT_TRUE(read.has_value()) << kind;
    EXPECT_EQ(FirstDifference(*read, picture), "") << kind;
  }
}

TEST_F(Peers, ClipputRefusesBadInputAndLeavesTheClipboardAlone) {
  const std::string notABmp = folder_.File("not-a.bmp");
  std::ofstream(notABmp) << "no picture";
  const std::vector<std::vector<std::string>> refused = {
      {"--picture", "12"},
      {"--picture", "0x5"},
      {"--picture", "10x10", "--as", "dib", "--bpp", "3"},
      {"--picture", "10x10", "--as", "ddb", "--bpp", "8"},
      {"--picture", "10x10", "--as", "dib", "--bpp", "24", "--bitfields"},
      {"--text", "a", "--bpp", "8"},
      {"--text", "a", "--picture", "4x4"},
      {"--bogus"},
      {"--bmp", folder_.File("missing.bmp")},
      {"--bmp", notABmp},
      // The desktop picture has far more than the 256 colours an 8-bit palette holds.
      {"--picture", "200x150", "--pattern", "desktop", "--as", "dib", "--bpp", "8"},
  };
  for (const auto& args : refused) {
    const RunResult put = RunClipput(args);
    // 2 for a wrong command line, 1 for a picture that cannot be put
    EXPECT_TRUE(put.exitCode == 1u || put.exitCode == 2u)
        << args[0] << " " << (args.size() > 1 ? args[1] : "") << ": exit code " << put.exitCode;
    EXPECT_FALSE(put.output.empty()) << "no message for " << args[0];
  }
  EXPECT_EQ(ReadClipboardText(), "before");
}

TEST_F(Peers, ClipputWithoutArgumentsShowsUsage) {
  const RunResult put = RunClipput({});
  EXPECT_EQ(put.exitCode, 2u);
  EXPECT_NE(put.output.find("usage: clipput"), std::string::npos) << put.output;
}

// ---- chainviewer ----

// The parts of "pixels <n> <W>x<H> <counter> digest <hex>".
struct PixelsLine {
  int notice = 0;
  std::string size;
  long long counter = 0;
  std::string digest;
};
PixelsLine ParsePixelsLine(const std::string& line) {
  PixelsLine p;
  std::string word;
  std::istringstream in(line);
  in >> word >> p.notice >> p.size >> p.counter >> word >> p.digest;
  return p;
}

TEST_F(Peers, ChainViewerSeesOneNoticePerChangeAndReadsThePixels) {
  ChainViewerPeer viewer(folder_.File("viewer.log"), {"--read-pixels"});
  EXPECT_EQ(viewer.WaitForLines("draw ", 1)[0], "draw 1 none");  // joining brings a notice

  ASSERT_EQ(RunClipput({"--picture", kPictureSize, "--as", "dib", "--bpp", "8"}).exitCode, 0u);
  EXPECT_EQ(viewer.WaitForLines("draw ", 2)[1], "draw 2 bitmap " + kPictureSize);
  const PixelsLine pixels = ParsePixelsLine(viewer.WaitForLines("pixels ", 1)[0]);
  EXPECT_EQ(pixels.notice, 2);
  EXPECT_EQ(pixels.size, kPictureSize);
  EXPECT_EQ(pixels.digest, Hex8(testsupport::PixelDigest(testsupport::MakeTestPattern(kWidth, kHeight))));

  PutText("after");
  EXPECT_EQ(viewer.WaitForLines("draw ", 3)[2], "draw 3 none");

  // Repeated puts: one notice each, and each read ends after its SetClipboardData.
  const RunResult put = RunClipput({"--picture", "64x48", "--pattern", "desktop", "--as", "ddb", "--repeat",
                                    "3", "--interval", "200", "--report"});
  ASSERT_EQ(put.exitCode, 0u) << put.output;
  std::istringstream report(put.output);
  std::vector<long long> setAt;
  std::string word;
  long long frequency = 0;
  report >> word >> frequency;
  EXPECT_EQ(word, "frequency");
  EXPECT_GT(frequency, 0);
  while (report >> word) {
    ASSERT_EQ(word, "set") << put.output;
    int n = 0;
    long long counter = 0;
    report >> n >> counter;
    EXPECT_EQ(n, static_cast<int>(setAt.size()) + 1);
    setAt.push_back(counter);
  }
  ASSERT_EQ(setAt.size(), 3u) << put.output;
  std::vector<PixelsLine> reads;
  for (const std::string& line : viewer.WaitForLines("pixels ", 4)) reads.push_back(ParsePixelsLine(line));
  // A notice may arrive while the viewer still reads the previous bitmap; order by notice.
  std::sort(reads.begin(), reads.end(),
            [](const PixelsLine& a, const PixelsLine& b) { return a.notice < b.notice; });
  const std::string desktopDigest = Hex8(testsupport::PixelDigest(testsupport::MakeDesktopImage(64, 48)));
  for (int i = 0; i < 3; ++i) {
    const PixelsLine& p = reads[1 + i];
    EXPECT_EQ(p.notice, 4 + i);
    EXPECT_EQ(p.digest, desktopDigest);
    EXPECT_GT(p.counter, setAt[i]);
  }
  WaitUntil([] { return false; }, 300);  // no late extra notices
  EXPECT_EQ(viewer.Notices(), 6u);

  EXPECT_EQ(viewer.Stop(), 0u);
  EXPECT_EQ(viewer.Lines().back(), "left");
}

// Viewers joined in the order A, B, C form the chain C -> B -> A. Whether the leaving
// viewer is the head's direct successor or further down, the chain must stay whole: every
// remaining viewer sees each later change exactly once.
TEST_F(Peers, ChainViewerKeepsTheChainWholeWhenAnotherLeaves) {
  ChainViewerPeer a(folder_.File("a.log")), b(folder_.File("b.log")), c(folder_.File("c.log"));
  const auto hex = [](HWND w) {
    char text[32];
    std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(w)));
    return std::string(text);
  };

  PutText("one");
  for (ChainViewerPeer* v : {&a, &b, &c}) EXPECT_EQ(v->WaitForLines("draw ", 2).size(), 2u);

  // B is C's direct successor: C takes A as its next viewer.
  EXPECT_EQ(b.Stop(), 0u);
  EXPECT_EQ(c.WaitForLines("chain ", 1)[0],
            "chain removed=" + hex(b.Window()) + " next=" + hex(a.Window()) + " kept");
  PutText("two");
  EXPECT_EQ(c.WaitForLines("draw ", 3)[2], "draw 3 none");
  EXPECT_EQ(a.WaitForLines("draw ", 3)[2], "draw 3 none");

  // Now D -> C -> A; A is further down from the head D: D passes the notice, C keeps it.
  ChainViewerPeer d(folder_.File("d.log"));
  EXPECT_EQ(a.Stop(), 0u);
  EXPECT_EQ(d.WaitForLines("chain ", 1)[0], "chain removed=" + hex(a.Window()) + " next=0 passed");
  EXPECT_EQ(c.WaitForLines("chain ", 2)[1], "chain removed=" + hex(a.Window()) + " next=0 kept");
  PutText("three");
  d.WaitForLines("draw ", 2);
  c.WaitForLines("draw ", 4);
  WaitUntil([] { return false; }, 300);
  EXPECT_EQ(d.Notices(), 2u);
  EXPECT_EQ(c.Notices(), 4u);
  EXPECT_EQ(a.Notices(), 3u);
  EXPECT_EQ(b.Notices(), 2u);
}

// The capture benchmark takes its reader out of the chain for a while and lets it back in.
TEST_F(Peers, ChainViewerLeavesAndRejoinsTheChainOnRequest) {
  ChainViewerPeer a(folder_.File("a.log")), b(folder_.File("b.log"));  // the chain: B -> A
  const auto ask = [&b](UINT message) {
    DWORD_PTR answer = 0;
    return SendMessageTimeoutA(b.Window(), message, 0, 0, SMTO_NORMAL, 10000, &answer) ? answer : 0;
  };

  ASSERT_EQ(ask(chainviewer::kLeaveChainMessage), 1u);
  EXPECT_EQ(b.Lines().back(), "left");
  EXPECT_EQ(GetClipboardViewer(), a.Window());
  PutText("while out");
  EXPECT_EQ(a.WaitForLines("draw ", 2)[1], "draw 2 none");

  ASSERT_EQ(ask(chainviewer::kJoinChainMessage), 1u);
  EXPECT_EQ(GetClipboardViewer(), b.Window());
  EXPECT_EQ(b.WaitForLines("draw ", 2)[1], "draw 2 none");  // joining again brings a notice too
  PutText("back in");
  EXPECT_EQ(b.WaitForLines("draw ", 3)[2], "draw 3 none");
  EXPECT_EQ(a.WaitForLines("draw ", 3)[2], "draw 3 none");  // and B passes notices on again
  ASSERT_EQ(ask(chainviewer::kJoinChainMessage), 1u);       // already in: nothing changes

  WaitUntil([] { return false; }, 300);
  EXPECT_EQ(a.Notices(), 3u);
  EXPECT_EQ(b.Notices(), 3u);
  EXPECT_EQ(b.Stop(), 0u);
}

TEST_F(Peers, ChainViewerEndsAfterItsLifetimeOrOnItsEvent) {
  {
    ChainViewerPeer viewer(folder_.File("lifetime.log"), {"--lifetime", "300"});
    ASSERT_TRUE(viewer.Process().WaitForExit(10000));
    EXPECT_EQ(viewer.Process().ExitCode(), 0u);
    EXPECT_EQ(viewer.Lines().back(), "left");
  }
  const std::string eventName = "GlimpsoPeersTestStop" + std::to_string(GetCurrentProcessId());
  vcl::UniqueKernelHandle stop(CreateEventA(nullptr, TRUE, FALSE, eventName.c_str()));
  ASSERT_TRUE(stop);
  ChainViewerPeer viewer(folder_.File("event.log"), {"--event", eventName});
  SetEvent(stop.get());
  ASSERT_TRUE(viewer.Process().WaitForExit(10000));
  EXPECT_EQ(viewer.Process().ExitCode(), 0u);
  EXPECT_EQ(viewer.Lines().back(), "left");
  EXPECT_EQ(GetClipboardViewer(), nullptr);  // no viewer left behind in the chain
}

}  // namespace
