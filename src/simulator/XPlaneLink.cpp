#include "simulator/XPlaneLink.h"

#include <winsock2.h>

#include <array>
#include <atomic>
#include <string>
#include <utility>
#include <vector>

#include "simulator/WinsockHandles.h"
#include "simulator/XPlanePackets.h"
#include "simulator/XPlaneReading.h"

namespace {

// Each reading takes a block of indexes of its own, on whichever thread it runs (the capture's
// and the track recorder's). The count starts from the clock, so that a restarted program does
// not take the indexes of the last one either.
std::uint32_t NextFirstIndex() {
  static std::atomic<std::uint32_t> next = (GetTickCount() & 0x00FFFFFF) * XPlaneIndexesPerReading + 1;
  return next.fetch_add(XPlaneIndexesPerReading);
}

// What a reading asks for: its index and dataref name, in order.
std::vector<std::pair<std::uint32_t, std::string>> AskedDatarefs(const RrefCollector& collector,
                                                                 bool withAircraft) {
  std::vector<std::pair<std::uint32_t, std::string>> asked;
  for (std::size_t i = 0; i < XPlanePositionDatarefs.size(); ++i)
    asked.emplace_back(collector.IndexOf(i), XPlanePositionDatarefs[i].name);
  if (withAircraft) {
    for (std::size_t c = 0; c < XPlaneTypeChars; ++c)
      asked.emplace_back(collector.TypeCharIndex(c), XPlaneElementName(XPlaneTypeDataref, c));
    for (std::size_t c = 0; c < XPlaneTailChars; ++c)
      asked.emplace_back(collector.TailCharIndex(c), XPlaneElementName(XPlaneTailDataref, c));
  }
  return asked;
}

sockaddr_in SocketAddress(XPlaneAddress address) {
  sockaddr_in socketAddress = {};
  socketAddress.sin_family = AF_INET;
  socketAddress.sin_addr.s_addr = htonl(address.host);
  socketAddress.sin_port = htons(address.port);
  return socketAddress;
}

bool Send(SOCKET socket, const sockaddr_in& to, const RrefRequest& request) {
  return sendto(socket, reinterpret_cast<const char*>(request.data()), static_cast<int>(request.size()), 0,
                reinterpret_cast<const sockaddr*>(&to), sizeof to) == static_cast<int>(request.size());
}

// The subscriptions of one reading: made at once, ended (frequency 0) on every way out.
class Subscriptions {
 public:
  Subscriptions(SOCKET socket, const sockaddr_in& simulator,
                std::vector<std::pair<std::uint32_t, std::string>> asked)
      : socket_(socket), simulator_(simulator), asked_(std::move(asked)) {
    for (const auto& [index, name] : asked_)
      sent_ &= Send(socket_, simulator_, MakeRrefRequest(XPlaneLink::AnswerFrequency, index, name));
  }
  ~Subscriptions() {
    for (const auto& [index, name] : asked_) Send(socket_, simulator_, MakeRrefRequest(0, index, name));
  }
  Subscriptions(const Subscriptions&) = delete;
  Subscriptions& operator=(const Subscriptions&) = delete;

  bool Sent() const { return sent_; }

 private:
  SOCKET socket_;
  sockaddr_in simulator_;
  std::vector<std::pair<std::uint32_t, std::string>> asked_;
  bool sent_ = true;
};

// Waits until the socket has a datagram or the time is up.
bool WaitReadable(SOCKET socket, ULONGLONG milliseconds) {
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(socket, &readable);
  timeval timeout;
  timeout.tv_sec = static_cast<long>(milliseconds / 1000);
  timeout.tv_usec = static_cast<long>(milliseconds % 1000) * 1000;
  return select(0, &readable, nullptr, nullptr, &timeout) == 1;
}

}  // namespace

std::optional<PositionReading> XPlaneLink::ReadPosition(std::chrono::milliseconds budget) {
  return Read(budget, false);
}

std::optional<PositionReading> XPlaneLink::Read(std::chrono::milliseconds budget, bool withAircraft) {
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(budget.count());
  WinsockSession winsock;
  if (!winsock) return std::nullopt;
  UniqueSocket udp(socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP));
  if (!udp) return std::nullopt;
  // A simulator on this computer is answered on loopback only: no firewall question, nothing
  // reachable from the network.
  const bool loopback = (simulator_.host >> 24) == 127;
  const sockaddr_in own = SocketAddress({loopback ? INADDR_LOOPBACK : INADDR_ANY, 0});
  if (bind(udp.get(), reinterpret_cast<const sockaddr*>(&own), sizeof own) == SOCKET_ERROR)
    return std::nullopt;

  RrefCollector collector(simulator_, NextFirstIndex(), withAircraft);
  const Subscriptions subscriptions(udp.get(), SocketAddress(simulator_),
                                    AskedDatarefs(collector, withAircraft));
  // One byte more than the largest answer taken, so that a larger one shows its size.
  std::array<std::uint8_t, RrefMaxAnswerSize + 1> packet;
  while (subscriptions.Sent() && !collector.Complete()) {
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline || !WaitReadable(udp.get(), deadline - now)) break;
    sockaddr_in from = {};
    int fromSize = sizeof from;
    const int received =
        recvfrom(udp.get(), reinterpret_cast<char*>(packet.data()), static_cast<int>(packet.size()), 0,
                 reinterpret_cast<sockaddr*>(&from), &fromSize);
    if (received == SOCKET_ERROR) {
      // Larger than the buffer: not an answer. WSAECONNRESET: Windows heard that nothing
      // listens on X-Plane's port; any other error ends the reading as well.
      if (WSAGetLastError() == WSAEMSGSIZE) continue;
      break;
    }
    if (from.sin_family != AF_INET || fromSize < static_cast<int>(sizeof from)) continue;
    collector.Take(std::span(packet.data(), static_cast<std::size_t>(received)),
                   {ntohl(from.sin_addr.s_addr), ntohs(from.sin_port)});
  }
  if (!collector.Answered()) return std::nullopt;
  return collector.Reading();
}
