#include "vcl/SentMessages.h"

namespace vcl {

void AnswerSentMessages(DWORD milliseconds) {
  // Any message sent to this thread ends the wait; peeking delivers it (PM_QS_SENDMESSAGE: the
  // sent ones only).
  MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds, QS_SENDMESSAGE);
  MSG message;
  PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}

}  // namespace vcl
