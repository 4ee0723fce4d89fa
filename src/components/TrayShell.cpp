#include "components/TrayShell.h"

namespace {

class SystemShell : public TrayShell {
 public:
  bool NotifyIcon(DWORD message, NOTIFYICONDATAW& data) override {
    return Shell_NotifyIconW(message, &data) != FALSE;
  }
};

}  // namespace

TrayShell& SystemTrayShell() {
  static SystemShell shell;
  return shell;
}
