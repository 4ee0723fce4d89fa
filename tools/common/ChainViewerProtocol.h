#pragma once

#include <windows.h>

// How other programs find and steer chainviewer's window.
namespace chainviewer {

inline constexpr char kClassName[] = "GlimpsoChainViewer";
// Leaves the chain without ending; answers 1 once done.
inline constexpr UINT kLeaveChainMessage = WM_APP + 1;
// Joins the chain again at its head; answers 1 once done.
inline constexpr UINT kJoinChainMessage = WM_APP + 2;

}  // namespace chainviewer
