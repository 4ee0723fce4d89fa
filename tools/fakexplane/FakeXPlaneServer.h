#pragma once

// The stand-in's side of X-Plane's dataref interface: the subscriptions made by RREF requests,
// and the answers due to them.

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "FakeXPlaneOptions.h"

struct Subscriber {
  std::uint32_t host;  // host byte order
  std::uint16_t port;
  friend bool operator==(const Subscriber&, const Subscriber&) = default;
};

struct Subscription {
  Subscriber to;
  std::uint32_t index;
  std::uint32_t frequency;
  std::string dataref;
  std::uint64_t nextMs;  // when its value is due next
};

// One answer to send: to whom, and the packet.
struct Answer {
  Subscriber to;
  std::vector<std::uint8_t> packet;
  bool spoiled = false;  // to be sent from the port or address the spoiling asks for
};

class FakeXPlaneServer {
 public:
  explicit FakeXPlaneServer(const FakeXPlaneOptions& options);
  ~FakeXPlaneServer();
  FakeXPlaneServer(const FakeXPlaneServer&) = delete;
  FakeXPlaneServer& operator=(const FakeXPlaneServer&) = delete;

  // A datagram on X-Plane's port: a subscription made, changed or ended (frequency 0).
  void Receive(const std::uint8_t* data, std::size_t size, Subscriber from, std::uint64_t nowMs);
  // The answers due at nowMs, one packet per subscriber (with a spoiled one before it).
  std::vector<Answer> DueAnswers(std::uint64_t nowMs);

 private:
  float ValueOf(const std::string& dataref, std::uint64_t nowMs) const;
  void Log(const std::string& line);

  FakeXPlaneOptions options_;
  std::vector<Subscription> subscriptions_;
  std::uint64_t startMs_ = 0;  // the route starts with the first request
  std::FILE* log_ = nullptr;
};
