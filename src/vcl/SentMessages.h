#pragma once

#include <windows.h>

namespace vcl {

// Waits up to `milliseconds` for a message another thread sends to this thread's windows and
// answers the ones that have come; posted messages stay queued. For a window thread that waits
// for a thread whose windows it owns (a dialog shown there, the shell's dialogs of a worker):
// the owned window's thread sends to its owner (EnableWindow, activation) and cannot go on
// until the owner's thread answers.
void AnswerSentMessages(DWORD milliseconds);

}  // namespace vcl
