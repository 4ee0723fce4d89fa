#pragma once

// The one exception barrier. Every entry from Win32 into the program (window, subclass and
// dialog procedures, timer and hook callbacks, form creation, WinMain) runs its body through
// Guarded: an error that escapes is shown in the application's standard error box, and the
// caller gets onError back, so no exception ever unwinds through the system's frames.

#include <type_traits>
#include <utility>

namespace vcl {

// Shows the exception being handled in the standard error box. Never throws.
void ShowCurrentException() noexcept;

template <typename Body, typename Result = std::invoke_result_t<Body&>>
Result Guarded(Body&& body, Result onError = Result()) noexcept requires(!std::is_void_v<Result>) {
  try {
    return body();
  } catch (...) {
    ShowCurrentException();
    return onError;
  }
}

template <typename Body>
void Guarded(Body&& body) noexcept requires std::is_void_v<std::invoke_result_t<Body&>> {
  try {
    body();
  } catch (...) {
    ShowCurrentException();
  }
}

}  // namespace vcl
