// fakexplane: a stand-in for X-Plane's UDP dataref interface, for tests and demos.
//
//   fakexplane                                       aircraft near Schiphol at 3500 ft, port 49000
//   fakexplane --port 49010 --lat 40.6413 --lon -73.7781 --alt 12345
//   fakexplane --circuit 120 --type B738 --tail PH-BXA   circles Schiphol at 120 knots
//   fakexplane --fly-to 51.4707,-0.4599 --knots 450      flies from Schiphol to Heathrow
//
// It listens on 127.0.0.1 (loopback only) at the given port for RREF requests ("RREF" and a
// zero, frequency, index, dataref name in 400 bytes) and sends each subscriber, at the asked
// frequency, "RREF," and the (index, float value) pairs due: the altitude in feet for
// sim/cockpit2/gauges/indicators/altitude_ft_pilot, latitude and longitude in degrees for
// sim/flightmodel/position/latitude and .../longitude, true heading, track (-180 to 180) and
// ground speed in metres per second for .../true_psi, .../hpath and .../groundspeed, the
// characters of the type and tail number for sim/aircraft/view/acf_ICAO[N] and acf_tailnum[N],
// 0 for any other name. A request with
// frequency 0 ends the subscription. It runs until its thread gets WM_QUIT, the --quit event is
// set, or --lifetime seconds have passed.
//
// For tests:
//   --reply-port N    send every answer from port N of 127.0.0.1 (0: any free port), not from
//                     the port the requests came to
//   --silent          never send a sound answer
//   --late MS         the first answer to a subscription comes MS milliseconds after it
//   --garbage MODE    before each sound answer, send a spoiled one (see FakeXPlaneOptions.h)
//   --log FILE        "subscribe INDEX FREQUENCY NAME", "unsubscribe INDEX NAME" per request
//   --ready EVENT     set this named event once the port is open
//   --quit EVENT      end once this named event is set
//   --lifetime S      end after S seconds

#include <winsock2.h>

#include <cstdio>
#include <stdexcept>

#include "FakeXPlaneOptions.h"
#include "FakeXPlaneServer.h"
#include "common/CommandLine.h"
#include "vcl/Handles.h"

namespace {

struct SocketTraits {
  static SOCKET Invalid() { return INVALID_SOCKET; }
  static void Close(SOCKET socket) { closesocket(socket); }
};
using UniqueSocket = vcl::UniqueHandle<SOCKET, SocketTraits>;

sockaddr_in Address(std::uint32_t host, std::uint16_t port) {
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(host);
  address.sin_port = htons(port);
  return address;
}

UniqueSocket BoundSocket(std::uint32_t host, std::uint16_t port) {
  UniqueSocket udp(socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP));
  if (!udp) throw std::runtime_error("fakexplane: socket failed");
  const sockaddr_in address = Address(host, port);
  if (bind(udp.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == SOCKET_ERROR)
    throw std::runtime_error("fakexplane: bind to port " + std::to_string(port) +
                             " failed: " + std::to_string(WSAGetLastError()));
  return udp;
}

std::uint64_t NowMs() {
  return GetTickCount64();
}

bool QuitAsked(HANDLE quitEvent) {
  MSG message;
  if (PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) return true;
  return quitEvent && WaitForSingleObject(quitEvent, 0) == WAIT_OBJECT_0;
}

int Run(const FakeXPlaneOptions& options) {
  WSADATA data;
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0) throw std::runtime_error("fakexplane: WSAStartup failed");
  FakeXPlaneServer server(options);
  const UniqueSocket listener = BoundSocket(INADDR_LOOPBACK, options.Port);
  // Where spoiled answers come from when the spoiling is their origin.
  UniqueSocket other;
  if (options.SpoilMode == Spoil::Address) other = BoundSocket(0x7F000002, 0);
  // Where the answers come from when not from the listening port.
  UniqueSocket replies;
  if (options.ReplyPort) replies = BoundSocket(INADDR_LOOPBACK, *options.ReplyPort);

  MSG message;
  PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue, for WM_QUIT
  if (!options.ReadyEvent.empty()) {
    vcl::UniqueKernelHandle ready(OpenEventA(EVENT_MODIFY_STATE, FALSE, options.ReadyEvent.c_str()));
    if (!ready)
      throw std::runtime_error("fakexplane: OpenEventA: cannot open the ready event " + options.ReadyEvent);
    SetEvent(ready.get());
  }
  vcl::UniqueKernelHandle quit;
  if (!options.QuitEvent.empty()) {
    quit.reset(OpenEventA(SYNCHRONIZE, FALSE, options.QuitEvent.c_str()));
    if (!quit)
      throw std::runtime_error("fakexplane: OpenEventA: cannot open the quit event " + options.QuitEvent);
  }
  std::printf("fakexplane: listening on 127.0.0.1:%u, aircraft at %.6f %.6f, %.0f ft\n", options.Port,
              options.Latitude, options.Longitude, options.Altitude);
  std::fflush(stdout);

  const std::uint64_t endMs =
      options.LifetimeSeconds ? NowMs() + options.LifetimeSeconds * 1000ull : UINT64_MAX;
  std::uint8_t buffer[2048];
  while (NowMs() < endMs && !QuitAsked(quit.get())) {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(listener.get(), &readable);
    timeval timeout = {0, 2000};
    if (select(0, &readable, nullptr, nullptr, &timeout) == 1) {
      sockaddr_in from = {};
      int fromSize = sizeof from;
      const int received = recvfrom(listener.get(), reinterpret_cast<char*>(buffer), sizeof buffer, 0,
                                    reinterpret_cast<sockaddr*>(&from), &fromSize);
      if (received > 0)
        server.Receive(buffer, static_cast<std::size_t>(received),
                       {ntohl(from.sin_addr.s_addr), ntohs(from.sin_port)}, NowMs());
    }
    for (const Answer& answer : server.DueAnswers(NowMs())) {
      const sockaddr_in to = Address(answer.to.host, answer.to.port);
      const SOCKET from = answer.spoiled && other ? other.get() : replies ? replies.get() : listener.get();
      sendto(from, reinterpret_cast<const char*>(answer.packet.data()),
             static_cast<int>(answer.packet.size()), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    }
  }
  WSACleanup();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return tools::RunTool(
      argc, argv, kFakeXPlaneUsage,
      [](const std::vector<std::string>& args) { return Run(ParseFakeXPlaneOptions(args)); }, true);
}
