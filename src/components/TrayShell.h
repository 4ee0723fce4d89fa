#pragma once

#include <windows.h>

#include <shellapi.h>

// The shell's notification-area calls that the tray icon makes. Tests put a recorder in the
// place of the system's shell.
class TrayShell {
 public:
  virtual ~TrayShell() = default;
  virtual bool NotifyIcon(DWORD message, NOTIFYICONDATAW& data) = 0;
};

// The real notification area (Shell_NotifyIconW).
TrayShell& SystemTrayShell();
