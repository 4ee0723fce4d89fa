#pragma once

// Starts tools/fakexplane (the X-Plane stand-in, found next to the test program) on a free UDP
// port of the loopback address, waits until it listens, and ends it again. Its log of requests
// is kept in a temporary file for the test to read.

#include <cstdint>
#include <string>
#include <vector>

#include "e2e/support/PeerProcess.h"
#include "vcl/Handles.h"

// A UDP port of 127.0.0.1 that nothing listens on at the moment.
std::uint16_t FreeUdpPort();

class FakeXPlaneProcess {
 public:
  // The arguments are fakexplane's options; --port, --log, --ready and --lifetime are added.
  explicit FakeXPlaneProcess(const std::vector<std::string>& arguments = {});
  ~FakeXPlaneProcess();
  FakeXPlaneProcess(const FakeXPlaneProcess&) = delete;
  FakeXPlaneProcess& operator=(const FakeXPlaneProcess&) = delete;

  std::uint16_t Port() const { return port_; }
  // "subscribe INDEX FREQUENCY NAME" and "unsubscribe INDEX NAME", in the order they came.
  std::vector<std::string> LogLines() const;
  // The lines that begin with the word ("subscribe", "unsubscribe").
  std::vector<std::string> LinesOf(const std::string& word) const;

 private:
  std::uint16_t port_ = 0;
  std::string logPath_;
  vcl::UniqueKernelHandle quit_;
  e2e::PeerProcess process_;
};
