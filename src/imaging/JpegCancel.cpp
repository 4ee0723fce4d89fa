#include "imaging/JpegCancel.h"

#include <csetjmp>
#include <cstring>

#include "imaging/JpegObjects.h"

namespace imaging {

namespace {

void CheckCancel(j_common_ptr info) {
  const auto& monitor = *reinterpret_cast<const JpegCancelMonitor*>(info->progress);
  if (!monitor.cancel->load(std::memory_order_relaxed)) return;
  JpegErrors& errors = *reinterpret_cast<JpegErrors*>(info->err);
  std::strcpy(errors.message, "Cancelled");
  std::longjmp(errors.leave, 1);
}

}  // namespace

void JpegCancelMonitor::Attach(jpeg_decompress_struct& info, const std::atomic<bool>* flag) {
  cancel = flag;
  if (!flag) return;
  manager.progress_monitor = &CheckCancel;
  info.progress = &manager;
}

const std::atomic<bool>* JpegCancelFlag(const jpeg_decompress_struct& info) {
  if (!info.progress || info.progress->progress_monitor != &CheckCancel) return nullptr;
  return reinterpret_cast<const JpegCancelMonitor*>(info.progress)->cancel;
}

}  // namespace imaging
