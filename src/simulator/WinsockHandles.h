#pragma once

// Winsock for the length of one scope, and a scoped owner for a socket.

#include <winsock2.h>

#include "vcl/Handles.h"

class WinsockSession {
 public:
  WinsockSession() {
    WSADATA data;
    started_ = WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }
  ~WinsockSession() {
    if (started_) WSACleanup();
  }
  WinsockSession(const WinsockSession&) = delete;
  WinsockSession& operator=(const WinsockSession&) = delete;

  explicit operator bool() const { return started_; }

 private:
  bool started_ = false;
};

struct SocketTraits {
  static SOCKET Invalid() { return INVALID_SOCKET; }
  static void Close(SOCKET socket) { closesocket(socket); }
};
using UniqueSocket = vcl::UniqueHandle<SOCKET, SocketTraits>;
