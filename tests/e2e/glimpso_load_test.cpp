// Glimpso.exe under load: many screenshots in a row are all saved, and the process gives back
// what each capture takes (GDI objects, handles, memory).

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include "support/ChainViewerPeer.h"
#include "support/GlimpsoProcess.h"
#include "support/ProcessCounts.h"
#include "support/TestFiles.h"
#include "vcl/Handles.h"

using namespace e2e;

namespace {

void Print(const char* who, const ProcessCounts& before, const ProcessCounts& after) {
  std::printf("[ counts   ] %s: GDI objects %ld -> %ld, handles %ld -> %ld (%s), private %.1f -> %.1f MB\n",
              who, before.gdiObjects, after.gdiObjects, before.handles, after.handles, after.source.c_str(),
              before.privateBytes / 1048576.0, after.privateBytes / 1048576.0);
  if (!after.gdiKinds.empty())
    std::printf("[ counts   ] %s: GDI objects by kind %s -> %s\n", who, before.gdiKinds.c_str(),
                after.gdiKinds.c_str());
}

// The counts once the handles have held still for a second: a capture's threads (its writer, the
// decode of the page's picture) start and end a moment after its file is in, later on a busy
// machine. Ten seconds at most.
ProcessCounts SettledCounts(HANDLE process) {
  ProcessCounts counts = ReadProcessCounts(process);
  for (int still = 0, tries = 0; still < 4 && tries < 40; ++tries) {
    Sleep(250);
    const ProcessCounts next = ReadProcessCounts(process);
    still = next.handles == counts.handles ? still + 1 : 0;
    counts = next;
  }
  return counts;
}

long long Growth(std::uint64_t before, std::uint64_t after) {
  return static_cast<long long>(after) - static_cast<long long>(before);
}

}  // namespace

// Wine keeps, in every process that reads a bitmap off the clipboard, a copy of each one read
// until that process empties the clipboard itself, which a viewer never does. A bare reader
// (chainviewer, reading the same bitmaps) shows that share; what Glimpso holds beyond it is
// its own. On Windows the reader's share is nothing.
TEST(LoadTest, TwoHundredCapturesGiveTwoHundredFilesAndLeaveNothingBehind) {
  constexpr int kCaptures = 200;
  constexpr long long kOneFrame = 1280 * 1024 * 4;  // one 32-bit frame: 5 MB
  TempFolder folder;
  TempFolder scratch;
  PresetQuietSettings(folder.Path(), "Load");
  ASSERT_EQ(RunClipput({"--text", "before the reader"}).exitCode, 0u);
  ChainViewerPeer reader(scratch.File("reader.log"), {"--read-pixels"});
  GlimpsoProcess glimpso;
  const auto saved = [&] { return ListFiles(folder.Path(), "*.jpg").size(); };
  const auto read = [&] { return reader.LinesStartingWith("pixels ").size(); };

  // A first capture makes what stays for the run: the thumbnail, fonts, the JPEG tables.
  ASSERT_EQ(RunClipput({"--picture", "1280x1024", "--as", "ddb"}).exitCode, 0u);
  ASSERT_TRUE(WaitUntil([&] { return saved() == 1 && read() == 1; }, 20000));
  const ProcessCounts before = SettledCounts(glimpso.Process().Handle());
  const ProcessCounts readerBefore = ReadProcessCounts(reader.Process().Handle());

  // The next bitmap comes once both have taken the last one: as fast as the capture goes, and
  // none replaced on the clipboard before it was read.
  const std::string stepName = "GlimpsoLoadStep" + std::to_string(GetCurrentProcessId());
  vcl::UniqueKernelHandle step(CreateEventA(nullptr, FALSE, FALSE, stepName.c_str()));
  ASSERT_TRUE(step);
  const auto start = std::chrono::steady_clock::now();
  PeerProcess put = PeerProcess::Start("clipput.exe", {"--picture", "1280x1024", "--as", "ddb", "--repeat",
                                                       std::to_string(kCaptures), "--step", stepName});
  bool allSaved = true;
  for (std::size_t n = 2; n <= kCaptures + 1 && allSaved; ++n) {
    allSaved = WaitUntil([&] { return saved() == n && read() == n; }, 20000, 10);
    SetEvent(step.get());
  }
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  ASSERT_TRUE(put.WaitForExit(20000));
  EXPECT_TRUE(allSaved) << saved() - 1 << " of " << kCaptures << " saved";
  const ProcessCounts after = SettledCounts(glimpso.Process().Handle());
  const ProcessCounts readerAfter = ReadProcessCounts(reader.Process().Handle());
  Print("Glimpso", before, after);
  Print("bare reader", readerBefore, readerAfter);
  std::printf("[ timing   ] %d captures at 1280x1024: %lld ms\n", kCaptures, static_cast<long long>(elapsed));

  ASSERT_GE(before.gdiObjects, 0) << "GDI objects unreadable";
  ASSERT_GE(before.handles, 0) << "handles unreadable";
  ASSERT_GT(before.privateBytes, 0u) << "private memory unreadable";
  const long ownGdi =
      (after.gdiObjects - before.gdiObjects) - (readerAfter.gdiObjects - readerBefore.gdiObjects);
  EXPECT_LE(std::abs(ownGdi), 2) << "GDI objects of Glimpso's own";
  EXPECT_LE(std::abs(after.handles - before.handles), 2);
  const long long ownMemory = Growth(before.privateBytes, after.privateBytes) -
                              Growth(readerBefore.privateBytes, readerAfter.privateBytes);
  EXPECT_LT(ownMemory, kOneFrame) << "private memory of Glimpso's own";
  EXPECT_EQ(glimpso.Unload(), 0u);
  EXPECT_EQ(reader.Stop(), 0u);
  GlimpsoRegistry::Clear();
}
