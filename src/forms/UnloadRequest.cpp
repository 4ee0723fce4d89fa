#include "forms/UnloadRequest.h"

UINT UnloadRequestMessage() {
  static const UINT message = RegisterWindowMessageW(L"Glimpso.Unload");
  return message;
}
