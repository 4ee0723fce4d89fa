// JpegObjects: libjpeg's error manager and coding objects as the JPEG code of this folder uses them.
#pragma once

#include <csetjmp>
#include <cstdio>
#include <string>

// clang-format off
#include <jpeglib.h>
// clang-format on

// libjpeg reports a fatal error by calling the error manager's exit routine, which must not
// return. It must not throw either: libjpeg is C, and an exception may not pass through its
// frames. So the exit routine formats the message and longjmps back to the function that owns
// the libjpeg object, which then raises the error as usual. Between that setjmp and libjpeg
// there is no object with a destructor, and the objects that need clean-up (file, libjpeg
// object) live above the setjmp, so the jump skips nothing that needs to run.

namespace imaging {

// How the reader's and the writer's errors begin, whichever thread of theirs raises them.
inline const std::string kLoadError = "LoadFromJpgFile: Error: ";
inline const std::string kSaveError = "SaveToJpgFile: Error: ";

// libjpeg's standard routines, with a fatal-error exit that formats the message and jumps back
// to the owner of the libjpeg object.
struct JpegErrors {
  JpegErrors() {
    jpeg_std_error(&manager);
    manager.error_exit = &ErrorExit;
  }
  jpeg_error_mgr manager;  // first, so that libjpeg's pointer to it is a pointer to the whole
  std::jmp_buf leave;
  char message[JMSG_LENGTH_MAX] = {};
  const std::string* ownMessage = nullptr;  // set when a limit of ours stopped libjpeg

  // The whole message to raise after the jump: a limit's own, else libjpeg's after `start`.
  std::string Failure(const std::string& start) const { return ownMessage ? *ownMessage : start + message; }

  // Leaves libjpeg from one of its callbacks as its fatal errors do, with a message of our own,
  // made before libjpeg was called (nothing may be allocated in its frames).
  [[noreturn]] static void Leave(j_common_ptr info, const std::string& text) {
    JpegErrors& errors = *reinterpret_cast<JpegErrors*>(info->err);
    errors.ownMessage = &text;
    std::longjmp(errors.leave, 1);
  }

 private:
  [[noreturn]] static void ErrorExit(j_common_ptr info) {
    JpegErrors& errors = *reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, errors.message);
    std::longjmp(errors.leave, 1);
  }
};

// The libjpeg objects, destroyed whatever happens. They start zeroed, which libjpeg's destroy
// routines treat as "nothing allocated yet", so the object may be created after the setjmp.
class Compressor {
 public:
  explicit Compressor(JpegErrors& errors) { info.err = &errors.manager; }
  ~Compressor() { jpeg_destroy_compress(&info); }
  Compressor(const Compressor&) = delete;
  Compressor& operator=(const Compressor&) = delete;
  jpeg_compress_struct info{};
};

class Decompressor {
 public:
  explicit Decompressor(JpegErrors& errors) { info.err = &errors.manager; }
  ~Decompressor() { jpeg_destroy_decompress(&info); }
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;
  jpeg_decompress_struct info{};
};

}  // namespace imaging
