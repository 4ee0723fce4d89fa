#include "e2e/support/FakeXPlaneProcess.h"

#include <winsock2.h>

#include <fstream>

#include "base/Exception.h"
#include "vcl/Win32Error.h"

namespace {

constexpr DWORD kStartTimeoutMs = 15000;
// A stand-in left behind by a crashed test ends by itself.
constexpr char kLifetimeSeconds[] = "120";

unsigned startedCount = 0;

std::string TempFolder() {
  char path[MAX_PATH];
  const DWORD length = GetTempPathA(MAX_PATH, path);
  if (length == 0 || length > MAX_PATH) throw vcl::Win32Error("GetTempPathA");
  return std::string(path, length);
}

}  // namespace

std::uint16_t FreeUdpPort() {
  WSADATA data;
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0) throw vcl::Exception("FreeUdpPort: WSAStartup failed");
  const SOCKET probe = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
  sockaddr_in address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int size = sizeof address;
  const bool bound = probe != INVALID_SOCKET &&
                     bind(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                     getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size) == 0;
  if (probe != INVALID_SOCKET) closesocket(probe);
  WSACleanup();
  if (!bound) throw vcl::Exception("FreeUdpPort: no port to be had");
  return ntohs(address.sin_port);
}

FakeXPlaneProcess::FakeXPlaneProcess(const std::vector<std::string>& arguments) : port_(FreeUdpPort()) {
  const std::string tag = std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++startedCount);
  logPath_ = TempFolder() + "glimpso-fakexplane-" + tag + ".log";
  const std::string readyName = "glimpso-fakexplane-ready-" + tag;
  const std::string quitName = "glimpso-fakexplane-quit-" + tag;
  vcl::UniqueKernelHandle ready(CreateEventA(nullptr, TRUE, FALSE, readyName.c_str()));
  quit_.reset(CreateEventA(nullptr, TRUE, FALSE, quitName.c_str()));
  if (!ready || !quit_) throw vcl::Win32Error("FakeXPlaneProcess: CreateEventA");

  std::vector<std::string> args = {
      "--port", std::to_string(port_), "--log",         logPath_, "--ready", readyName, "--quit",
      quitName, "--lifetime",          kLifetimeSeconds};
  args.insert(args.end(), arguments.begin(), arguments.end());
  process_ = e2e::PeerProcess::Start("fakexplane.exe", args);
  const HANDLE waitFor[] = {ready.get(), process_.Handle()};
  if (WaitForMultipleObjects(2, waitFor, FALSE, kStartTimeoutMs) != WAIT_OBJECT_0)
    throw vcl::Exception("FakeXPlaneProcess: the stand-in did not get ready on port " +
                         std::to_string(port_));
}

FakeXPlaneProcess::~FakeXPlaneProcess() {
  // Asked to end, it closes its sockets itself; one that does not is ended after 2 s.
  SetEvent(quit_.get());
  if (!process_.WaitForExit(2000)) process_.Kill();
  DeleteFileA(logPath_.c_str());
}

std::vector<std::string> FakeXPlaneProcess::LogLines() const {
  std::vector<std::string> lines;
  std::ifstream log(logPath_);
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> FakeXPlaneProcess::LinesOf(const std::string& word) const {
  std::vector<std::string> lines;
  for (const std::string& line : LogLines())
    if (line.starts_with(word + " ")) lines.push_back(line);
  return lines;
}
