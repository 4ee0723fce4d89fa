#pragma once

#include <string>

// What the tray says after a capture was saved, and when it may say it.

// "Saved Demo-2027-jan-2-004.jpg: FL123, 10.4nm northwest of EHAM Amsterdam Schiphol": the
// file's name without its folder, then the position line as the capture drew it, when there
// was one.
std::string CaptureNoticeText(const std::string& savedFile, const std::string& positionLine);

// Whether a notification may be shown in the user's state as SHQueryUserNotificationState
// tells it (the QUERY_USER_NOTIFICATION_STATE numbers): not while a full-screen program, a
// Direct3D game in exclusive mode (a simulator) or a presentation runs, nor while the user is
// away (screen saver, locked) or a full-screen store app has the screen. A state the program
// does not know, or none (the call failed), lets it be shown: the shell then decides.
bool NoticeWanted(int userNotificationState, bool stateKnown);
