#pragma once

// Scoped owners for the simulator link's global atom and mapped view.

#include <windows.h>

#include "vcl/Handles.h"

struct GlobalAtomTraits {
  static ATOM Invalid() { return 0; }
  static void Close(ATOM atom) { GlobalDeleteAtom(atom); }
};
struct MappedViewTraits {
  static void* Invalid() { return nullptr; }
  static void Close(void* view) { UnmapViewOfFile(view); }
};

using UniqueGlobalAtom = vcl::UniqueHandle<ATOM, GlobalAtomTraits>;
using UniqueMappedView = vcl::UniqueHandle<void*, MappedViewTraits>;
