#pragma once

#include "simulator/IpcClient.h"

// The simulator link client with its connection state in view.
class IpcProbeClient : public IpcClient {
 public:
  using IpcClient::FsuipcVersion;
  using IpcClient::FsVersion;
  using IpcClient::IpcMessage;
  using IpcClient::SimWindow;
};
