#pragma once

#include <windows.h>

// How another program, such as the installer before it replaces Glimpso.exe, asks a running
// Glimpso to end as "Unload Glimpso" ends it, settings saved: it sends this registered message
// ("Glimpso.Unload") to the main window, found as the single-instance guard finds it. The main
// window answers kUnloadRequestAccepted, so that the sender knows it reached Glimpso, then ends.
// It declines (kUnloadRequestDeclined) while pictures wait to be saved, a question of its own is
// open or a Delete runs (TakesUnloadRequest), and the installer reports Glimpso as in use.
// 0 when the message could not be registered.
UINT UnloadRequestMessage();

constexpr LRESULT kUnloadRequestAccepted = 1;
constexpr LRESULT kUnloadRequestDeclined = 0;
