#include "vcl/OleApartment.h"

#include <windows.h>

#include <ole2.h>

#include "vcl/Win32Error.h"

namespace vcl {

OleApartment::OleApartment() {
  const HRESULT result = OleInitialize(nullptr);
  // S_FALSE: the thread had it already; that still takes a release.
  if (FAILED(result)) throw Win32Error("OleInitialize", static_cast<DWORD>(result));
}

OleApartment::~OleApartment() {
  OleUninitialize();
}

}  // namespace vcl
