#pragma once

// What a process holds, read from outside: GDI objects, kernel handles and private memory.
// Windows reports the first two through GetGuiResources and GetProcessHandleCount; Wine answers
// those with nothing (not implemented, or 0), so there they are counted from what Wine keeps:
// the process's GDI handle table, and the system's list of open handles.

#include <windows.h>

#include <cstdint>
#include <string>

namespace e2e {

struct ProcessCounts {
  long gdiObjects = -1;  // -1: could not be read
  long handles = -1;
  std::uint64_t privateBytes = 0;  // the commit charge (PagefileUsage), which Wine reports too
  std::string source;              // where the two counts came from, for the test's output
  std::string gdiKinds;            // under Wine: the live GDI objects by kind ("5:15 9:42 ...")
};

ProcessCounts ReadProcessCounts(HANDLE process);

}  // namespace e2e
