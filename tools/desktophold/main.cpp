// desktophold: keeps a Wine session's desktop in use for as long as the session lasts.
//
// Wine ends the desktop (its explorer.exe) about a second after the last program using it has
// ended, and starts it again for the next one. The explorer.exe started so inherits that
// program's Unix standard error: under ctest, a test's output pipe, which ctest reads until the
// last writer has closed it. The test has passed and ended, but ctest waits on explorer.exe until
// its timeout. Started at the beginning of a session with quiet handles, this program is the
// desktop's first user, so the one explorer.exe is started by it; it ends with the session
// (wineserver -k).

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  if (!GetDesktopWindow()) return 1;  // joins the desktop, starting explorer.exe if need be
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}
