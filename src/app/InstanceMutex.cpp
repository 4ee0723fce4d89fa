#include "app/InstanceMutex.h"

#include <windows.h>

InstanceMutex::InstanceMutex() {
  HANDLE mutex = CreateMutexW(nullptr, FALSE, L"Local\\Glimpso.SingleInstance");
  const DWORD error = GetLastError();
  mutex_.reset(mutex);
  // Without the mutex (a name taken by another kind of object, say) the window search alone
  // decides, as it always did.
  heldElsewhere_ = mutex && error == ERROR_ALREADY_EXISTS;
}
