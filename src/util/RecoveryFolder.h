#pragma once

#include <string>

// Where pictures are kept that could not be saved into the user's folder when Windows ended the
// session: a folder of Glimpso's own, %LOCALAPPDATA%\Glimpso\Recovered. The next start offers
// to move them into the folder. Empty when Windows names no local application data folder.
std::string RecoveryFolder();

// How many pictures the end of a Windows session could save nowhere, not told yet: a value of
// Glimpso's key in the registry (LostAtSessionsEnd), which a full disk does not refuse the way
// it refuses a file. Written as the session ends; the next start takes it (and clears it) to
// tell the user.
int LostAtTheSessionsEnd();
void RecordLostAtTheSessionsEnd(int lost);
int TakeLostAtTheSessionsEnd();
