#include "util/InstanceSignal.h"

UINT ShowRunningInstanceMessage() {
  static const UINT message = RegisterWindowMessageW(L"Glimpso.ShowRunningInstance");
  return message;
}
