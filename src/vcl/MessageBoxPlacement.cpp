#include "vcl/MessageBoxPlacement.h"

namespace vcl {

MessageBoxPlacement PlaceMessageBox(HWND preferredOwner, UINT flags) {
  flags |= MB_SETFOREGROUND;
  if (preferredOwner && IsWindowVisible(preferredOwner) && !IsIconic(preferredOwner))
    return {preferredOwner, flags};
  return {nullptr, flags | MB_TOPMOST};
}

}  // namespace vcl
