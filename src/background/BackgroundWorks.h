// BackgroundWorks: the background works of one program, for what reaches all of them at once:
// a capture's pause and the end of a Windows session.
#pragma once

#include <chrono>
#include <vector>

class BackgroundWork;

// Each BackgroundWork joins the works it is given for its life. Window thread only.
class BackgroundWorks {
 public:
  BackgroundWorks() = default;
  BackgroundWorks(const BackgroundWorks&) = delete;
  BackgroundWorks& operator=(const BackgroundWorks&) = delete;

  // Tells every work to stop and waits for their threads, all within `bound`; true when every
  // one has ended. A work still running after it goes on until the process ends.
  bool End(std::chrono::milliseconds bound);

 private:
  friend class BackgroundWork;
  friend class DecodePause;
  void Add(BackgroundWork& work);
  void Remove(BackgroundWork& work);
  void Pause();
  void Resume();

  std::vector<BackgroundWork*> works_;
  int pauses_ = 0;
};

// The program's works: those of the windows.
BackgroundWorks& ProgramWorks();

// While one exists, the works that captures pause are stopped, so that a capture has the cores
// to itself; when the last one goes, each work it stopped starts again from the beginning.
// Window thread only.
class DecodePause {
 public:
  explicit DecodePause(BackgroundWorks& works = ProgramWorks());
  ~DecodePause();
  DecodePause(const DecodePause&) = delete;
  DecodePause& operator=(const DecodePause&) = delete;

 private:
  BackgroundWorks& works_;
};
