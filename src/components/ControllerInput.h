#pragma once

#include <windows.h>

#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>

#include "capture/ControllerButton.h"
#include "vcl/WorkerNotice.h"

// The buttons of every game controller (joysticks, gamepads, throttles: HID usages 4, 5 and 8
// of the desktop page), read through raw input on a thread of its own, whichever program has
// the focus (RIDEV_INPUTSINK). A controller reports its state many times a second while its
// axes move, so the reports never reach the window thread: only the presses do, through the
// message loop. A controller unplugged and plugged in again is read again (RIDEV_DEVNOTIFY).
class TControllerInput {
 public:
  TControllerInput();
  ~TControllerInput();
  TControllerInput(const TControllerInput&) = delete;
  TControllerInput& operator=(const TControllerInput&) = delete;

  // Starts the reading once; later calls do nothing. False when raw input could not be had.
  bool Start();
  bool Running() const { return window_ != nullptr; }

  // On the window thread, for each button pressed, in order.
  std::function<void(const Controllers::ButtonChoice&)> OnPress;

  // The reader thread's state (in the .cpp).
  class Reader;

 private:
  void Run(std::promise<HWND>& started);
  void Deliver();

  vcl::TWorkerNotice notice_;
  std::function<void()> post_;
  std::mutex mutex_;
  std::deque<Controllers::ButtonChoice> presses_;
  std::thread thread_;
  HWND window_ = nullptr;  // the reader's window, on the reader's thread
};
