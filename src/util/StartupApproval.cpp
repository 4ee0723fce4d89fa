#include "util/StartupApproval.h"

bool StartupApprovalDisabled(std::optional<std::span<const std::uint8_t>> stored) {
  // An empty value tells nothing: Windows would start the program.
  return stored && !stored->empty() && ((*stored)[0] & 1) != 0;
}
