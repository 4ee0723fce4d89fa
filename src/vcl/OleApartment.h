#pragma once

namespace vcl {

// OLE (and with it COM, single-threaded) on the calling thread for the object's lifetime. The
// GUI thread holds one from start to end: the shell's folder browser, drag and drop and the
// clipboard's OLE formats need it, and Windows does not set it up for a program.
class OleApartment {
 public:
  // Raises "OleInitialize: <reason>" when the thread cannot have it (a thread already in the
  // multithreaded apartment, for one).
  OleApartment();
  ~OleApartment();
  OleApartment(const OleApartment&) = delete;
  OleApartment& operator=(const OleApartment&) = delete;
};

}  // namespace vcl
