#pragma once

#include "vcl/Handles.h"

// The session's single-instance mutex, held for the whole run. Unlike the window search it
// also sees an instance that has not yet made or titled its main window, so two starts close
// together cannot both run.
class InstanceMutex {
 public:
  InstanceMutex();

  // True when another process of this session had created the mutex before this one.
  bool HeldElsewhere() const { return heldElsewhere_; }

 private:
  vcl::UniqueKernelHandle mutex_;
  bool heldElsewhere_ = false;
};
