#pragma once

#include <string>

// Where pictures are kept that could not be saved into the user's folder when Windows ended the
// session: a folder of Glimpso's own, %LOCALAPPDATA%\Glimpso\Recovered. The next start offers
// to move them into the folder. Empty when Windows names no local application data folder.
std::string RecoveryFolder();
