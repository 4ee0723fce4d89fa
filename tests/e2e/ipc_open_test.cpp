// Opening the simulator link against the stand-in simulator (tools/fakesim).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "e2e/support/FakeSimProcess.h"
#include "e2e/support/IpcProbeClient.h"

namespace {

using Clock = std::chrono::steady_clock;

long long MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// The handle has to be closed again on return: a named mapping lives as long as anyone holds it,
// so a handle kept here would itself keep the block in existence.
bool BlockExists(const std::string& name) {
  vcl::UniqueKernelHandle mapping(OpenFileMappingA(FILE_MAP_READ, FALSE, name.c_str()));
  return static_cast<bool>(mapping);
}

// What the simulator logs for a repeated try: the two version reads alone.
const std::vector<std::string> kVersionBatch = {"read 3304 4", "read 3308 4"};
// The first try also writes the client's version, two bytes in memory order: EC 03 is 0x03EC.
const std::vector<std::string> kFirstVersionBatch = {"read 3304 4", "read 3308 4", "write 330A 2 EC03"};

// Needs a desktop without a window of either simulator class, since the open looks for one by
// class name.
TEST(IpcOpen, WithoutASimulatorFailsAtOnceAndStaysClosed) {
  IpcProbeClient client;
  std::uint32_t result = 99;
  const auto start = Clock::now();
  EXPECT_FALSE(client.IpcOpen(0, result));
  std::printf("[ timing   ] open without a simulator: %lld ms\n", MillisecondsSince(start));
  EXPECT_EQ(result, IpcNoSimulator);
  EXPECT_FALSE(client.IsOpen());

  std::uint32_t value = 0;
  // On a closed client each call is refused with IpcNotOpen, and nothing is queued for a later
  // open.
  EXPECT_FALSE(client.IpcRead(0x3324, 4, &value, result));
  EXPECT_EQ(result, IpcNotOpen);
  EXPECT_FALSE(client.IpcWrite(0x330A, 4, &value, result));
  EXPECT_EQ(result, IpcNotOpen);
  EXPECT_FALSE(client.IpcProcess(result));
  EXPECT_EQ(result, IpcNotOpen);
  // Closing is allowed on a client that never opened, and again after that.
  client.IpcClose();
  client.IpcClose();
}

TEST(IpcOpen, ASuccessfulOpenIsOneBatchThatSendsTheClientVersion) {
  FakeSimProcess sim;
  IpcProbeClient client;
  std::uint32_t result = 99;
  const auto start = Clock::now();
  ASSERT_TRUE(client.IpcOpen(0, result));
  std::printf("[ timing   ] successful open: %lld ms\n", MillisecondsSince(start));
  EXPECT_EQ(result, IpcOk);
  EXPECT_TRUE(client.IsOpen());
  EXPECT_EQ(client.SimWindow, FindWindowA("FS98MAIN", nullptr));
  EXPECT_EQ(client.IpcMessage, RegisterWindowMessageA("FsasmLib:IPC"));
  EXPECT_EQ(client.FsuipcVersion, 0x40000000u);
  EXPECT_EQ(client.FsVersion, 0x000Cu) << "only the low half is kept";
  ASSERT_EQ(sim.BlockNames().size(), 1u);
  EXPECT_EQ(sim.BatchLines(1), kFirstVersionBatch);

  // Closing gives back the atom and the block.
  const std::string name = sim.BlockNames().front();
  // Checked before the close as well, so that the absence afterwards is the work of IpcClose and
  // not of a wrong name.
  EXPECT_TRUE(BlockExists(name));
  EXPECT_NE(GlobalFindAtomA(name.c_str()), 0);
  client.IpcClose();
  EXPECT_FALSE(client.IsOpen());
  EXPECT_EQ(client.SimWindow, nullptr);
  EXPECT_EQ(client.IpcMessage, 0u);
  // The block goes with its last handle, so this also needs the simulator to have let go of it.
  EXPECT_FALSE(BlockExists(name));
  EXPECT_EQ(GlobalFindAtomA(name.c_str()), 0);
}

TEST(IpcOpen, TheVersionWordsDecideTheOutcome) {
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    // 0 accepts whichever simulator answers; another number must equal the low half of the answer,
    // as 7 does for FADE0007.
    std::uint32_t required;
    std::uint32_t code;
    std::uint32_t fsVersion = 0;  // after a successful open
  };
  // The refused and accepted servers sit on both sides of the limit, 19980004 and 19980005. For a
  // bad version or mark, the window class the client found decides which of the two codes it
  // reports.
  const Case cases[] = {
      {"old server, through UIPCMAIN",
       {"--class", "UIPCMAIN", "--fsuipc-version", "19980004"},
       0,
       IpcBadVersion},
      {"old server, through FS98MAIN", {"--fsuipc-version", "19980004"}, 0, IpcBadVersionFs98},
      {"foreign mark, through UIPCMAIN",
       {"--class", "UIPCMAIN", "--fs-version", "FACE000C"},
       0,
       IpcBadVersion},
      {"no mark, through FS98MAIN", {"--fs-version", "C"}, 0, IpcBadVersionFs98},
      {"oldest accepted server, simulator 0",
       {"--fsuipc-version", "19980005", "--fs-version", "FADE0000"},
       0,
       IpcOk,
       0},
      {"required simulator answers", {"--fs-version", "FADE0007"}, 7, IpcOk, 7},
      {"another simulator answers", {"--fs-version", "FADE0007"}, 8, IpcWrongSimulator},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Made anew for each case and gone at the end of the round, so the next open cannot find the
    // window of the previous case.
    FakeSimProcess sim(c.arguments);
    IpcProbeClient client;
    std::uint32_t result = 99;
    EXPECT_EQ(client.IpcOpen(c.required, result), c.code == IpcOk);
    EXPECT_EQ(result, c.code);
    EXPECT_EQ(client.IsOpen(), c.code == IpcOk);
    if (c.code == IpcOk) {
      EXPECT_EQ(client.FsVersion, c.fsVersion);
    } else {
      // A failed open leaves no window behind, even though one was found and had answered.
      EXPECT_EQ(client.SimWindow, nullptr);
    }
    EXPECT_EQ(sim.BlockNames().size(), 1u) << "a non-zero answer ends the exchange";
  }
}

// Zeros count as no answer yet, unlike a wrong version, which ends the open after one batch.
TEST(IpcOpen, ASimulatorAnsweringZerosIsAskedFiveTimes) {
  for (const auto& [windowClass, code] :
       {std::pair{"UIPCMAIN", IpcBadVersion}, {"FS98MAIN", IpcBadVersionFs98}}) {
    SCOPED_TRACE(windowClass);
    FakeSimProcess sim({"--class", windowClass, "--zeros"});
    IpcProbeClient client;
    std::uint32_t result = 99;
    const auto start = Clock::now();
    EXPECT_FALSE(client.IpcOpen(0, result));
    std::printf("[ timing   ] open against zeros through %s: %lld ms\n", windowClass,
                MillisecondsSince(start));
    EXPECT_EQ(result, code);
    EXPECT_FALSE(client.IsOpen());
    const auto names = sim.BlockNames();
    ASSERT_EQ(names.size(), 5u);
    EXPECT_EQ(std::ranges::count(names, names.front()), 5) << "the tries share one block";
    // Only the first try carries the client's version; the four after it just read again.
    EXPECT_EQ(sim.BatchLines(1), kFirstVersionBatch);
    for (unsigned batch = 2; batch <= 5; ++batch) EXPECT_EQ(sim.BatchLines(batch), kVersionBatch) << batch;
  }
}

TEST(IpcOpen, TheServerWindowComesBeforeTheSimulatorWindow) {
  // Version 1 is too old to be accepted, so the open can succeed only through the other window.
  FakeSimProcess simulator({"--fsuipc-version", "1"});
  FakeSimProcess server({"--class", "UIPCMAIN"});
  IpcProbeClient client;
  std::uint32_t result = 99;
  EXPECT_TRUE(client.IpcOpen(0, result));
  EXPECT_EQ(result, IpcOk);
  EXPECT_EQ(client.SimWindow, FindWindowA("UIPCMAIN", nullptr));
  EXPECT_EQ(server.BlockNames().size(), 1u);
  EXPECT_TRUE(simulator.BlockNames().empty());
}

TEST(IpcOpen, AnOpenConnectionRefusesASecondOpenAndKeepsWorking) {
  FakeSimProcess sim({"--alt", "4321"});
  IpcProbeClient client;
  std::uint32_t result = 99;
  ASSERT_TRUE(client.IpcOpen(0, result));
  const HWND window = client.SimWindow;
  // The refusal changes the result code only; the window, the block and the link stay as they
  // were, which the read below proves.
  EXPECT_FALSE(client.IpcOpen(0, result));
  EXPECT_EQ(result, IpcAlreadyOpen);
  EXPECT_TRUE(client.IsOpen());
  EXPECT_EQ(client.SimWindow, window);

  std::int32_t altitude = 0;
  ASSERT_TRUE(client.IpcRead(0x3324, 4, &altitude, result));
  ASSERT_TRUE(client.IpcProcess(result));
  EXPECT_EQ(altitude, 4321);
  const auto names = sim.BlockNames();
  ASSERT_EQ(names.size(), 2u);
  // The open and the later batch went through the same block, so the refused open did not replace
  // it.
  EXPECT_EQ(names[0], names[1]);
}

TEST(IpcOpen, ASimulatorThatDoesNotReplyOneFailsTheOpen) {
  // Values on both sides of 1: a reply that is merely non-zero is not enough.
  for (const char* reply : {"0", "2"}) {
    SCOPED_TRACE(reply);
    FakeSimProcess sim({"--reply", reply});
    IpcProbeClient client;
    std::uint32_t result = 99;
    EXPECT_FALSE(client.IpcOpen(0, result));
    EXPECT_EQ(result, IpcRejected);
    EXPECT_FALSE(client.IsOpen());
    // Unlike an answer of zeros, a wrong reply is not tried again.
    EXPECT_EQ(sim.BlockNames().size(), 1u);
  }
}

// The block's name is predictable, so another program may have made it first: the client must
// not share a block with it. Every open past the window search takes the next number.
TEST(IpcOpen, EveryOpenTakesAFreshBlockAndRefusesOneThatExists) {
  // Outlives the first simulator, so the same client goes through successful, refused and repeated
  // opens.
  IpcProbeClient client;
  std::uint32_t result = 99;
  unsigned first = 0;
  {
    FakeSimProcess sim;
    ASSERT_TRUE(client.IpcOpen(0, result));
    client.IpcClose();
    ASSERT_EQ(sim.BlockNames().size(), 1u);
    first = LinkBlockNumber(sim.BlockNames().front());
  }
  // The count belongs to the process, not to the client, so tests run earlier in the same process
  // have already moved it on. The exact number is known only when this test runs alone.
  if (::testing::UnitTest::GetInstance()->test_to_run_count() == 1) {
    EXPECT_EQ(first, 1u) << "a process starts counting at 1";
  }

  // The first simulator ended with its scope, so this open stops at the window search.
  EXPECT_FALSE(client.IpcOpen(0, result));
  EXPECT_EQ(result, IpcNoSimulator) << "takes no number";

  FakeSimProcess sim;
  // With first = 1, the squatter holds 2, the refused open uses 2 up, the next open takes 3 and
  // the other client 4.
  const std::string taken = LinkBlockName(first + 1);
  // CreateFileMapping also succeeds on a name that exists and hands out the existing block, so the
  // client has to tell that case apart to refuse it.
  vcl::UniqueKernelHandle squatter(
      CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, IpcBlockSize, taken.c_str()));
  ASSERT_TRUE(squatter);
  EXPECT_FALSE(client.IpcOpen(0, result));
  EXPECT_EQ(result, IpcNoMapping);
  EXPECT_FALSE(client.IsOpen());
  EXPECT_EQ(GlobalFindAtomA(taken.c_str()), 0) << "the failed open gave its atom back";

  // The same client works again at once, as the refused open moved the count past the taken name.
  ASSERT_TRUE(client.IpcOpen(0, result));
  client.IpcClose();
  {
    IpcProbeClient another;
    ASSERT_TRUE(another.IpcOpen(0, result));
    EXPECT_TRUE(BlockExists(LinkBlockName(first + 3)));
  }
  EXPECT_FALSE(BlockExists(LinkBlockName(first + 3))) << "the destructor closes";
  // The refused open is not in the log: it ended before anything was sent.
  EXPECT_EQ(sim.BlockNames(), (std::vector<std::string>{LinkBlockName(first + 2), LinkBlockName(first + 3)}));
}

}  // namespace
