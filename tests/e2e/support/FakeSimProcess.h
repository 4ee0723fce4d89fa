#pragma once

// Starts tools/fakesim (the flight-simulator stand-in, found next to the test program), waits
// until its window exists, and ends it again. Its log of served batches is kept in a
// temporary file for the test to read.

#include <windows.h>

#include <string>
#include <vector>

#include "vcl/Handles.h"

class FakeSimProcess {
 public:
  // The arguments are fakesim's options; --log, --ready and --lifetime are added.
  explicit FakeSimProcess(const std::vector<std::string>& arguments = {});
  ~FakeSimProcess();
  FakeSimProcess(const FakeSimProcess&) = delete;
  FakeSimProcess& operator=(const FakeSimProcess&) = delete;

  // Asks it to quit (WM_QUIT to its thread) and waits until it has gone, killing it after 2 s.
  void Stop();
  // Ends it at once, for a stand-in that no longer handles messages.
  void Kill();
  bool Running() const;

  // Everything it has logged so far, one line per entry.
  std::vector<std::string> LogLines() const;
  // The lines of one batch ("batch N <name>" excluded), N counted from 1.
  std::vector<std::string> BatchLines(unsigned batch) const;
  // The block names of all batches, in order.
  std::vector<std::string> BlockNames() const;

 private:
  void WaitGone(DWORD milliseconds);

  std::string logPath_;
  vcl::UniqueKernelHandle process_;
  DWORD threadId_ = 0;
};

// The link's block name for this process and a name counter value, and the counter of a name.
std::string LinkBlockName(unsigned counter);
unsigned LinkBlockNumber(const std::string& name);
