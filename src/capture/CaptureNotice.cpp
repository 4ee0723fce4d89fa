#include "capture/CaptureNotice.h"

std::string CaptureNoticeText(const std::string& savedFile, const std::string& positionLine) {
  const std::size_t slash = savedFile.find_last_of("\\/");
  std::string text = "Saved " + (slash == std::string::npos ? savedFile : savedFile.substr(slash + 1));
  if (!positionLine.empty()) text += ": " + positionLine;
  return text;
}

bool NoticeWanted(int userNotificationState, bool stateKnown) {
  if (!stateKnown) return true;
  switch (userNotificationState) {
    case 1:  // QUNS_NOT_PRESENT: screen saver, locked, fast user switching
    case 2:  // QUNS_BUSY: a full-screen program
    case 3:  // QUNS_RUNNING_D3D_FULL_SCREEN
    case 4:  // QUNS_PRESENTATION_MODE
    case 7:  // QUNS_APP: a full-screen store app
      return false;
    default:  // QUNS_ACCEPTS_NOTIFICATIONS, QUNS_QUIET_TIME (the balloon asks the shell to respect it)
      return true;
  }
}
