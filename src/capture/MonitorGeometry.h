#pragma once

// The monitor choice of the settings page and the crop of a capture to one monitor, as pure
// geometry: the Win32 side (Monitors.h) reads the system's monitors and hands them in here.
//
// A PrintScreen bitmap shows the whole virtual screen, with its origin at the top-left corner
// of the virtual screen; monitor rectangles are in desktop coordinates, with the origin at the
// top-left corner of the primary monitor. Item 0 of the list is the entire desktop, item n
// (n >= 1) monitor number n in the system's enumeration order.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/Bitmap.h"

namespace Monitors {

// Where the self-check message asks users to send their report.
inline constexpr char kSupportAddress[] = "support@glimpso.app";

struct Rect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;

  std::int64_t Width() const { return std::int64_t{right} - left; }
  std::int64_t Height() const { return std::int64_t{bottom} - top; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

struct Size {
  int width = 0;
  int height = 0;
};

// What the list shows of one monitor whose information could be read.
struct MonitorInfo {
  Rect bounds;  // the full monitor rectangle, not its work area
  bool primary = false;
};

// "Entire desktop, WxH", then for monitor n "Monitor #n, WxH", with " (primary)" for the
// primary monitor, or just "Monitor #n" when its information could not be read.
std::vector<std::string> ComboItems(Size virtualScreen,
                                    const std::vector<std::optional<MonitorInfo>>& monitors);

// The stored item index when the list has such an item, otherwise 0 (the entire desktop).
int SelectedItem(int storedIndex, int itemCount);

// What tells one monitor from another across a change of the display arrangement.
struct MonitorIdentity {
  std::string device;  // the system's name for it ("\\.\DISPLAY2"); empty when unknown
  Rect bounds;
  friend bool operator==(const MonitorIdentity&, const MonitorIdentity&) = default;
};

// The list item that shows the chosen monitor again once the monitors changed (a monitor
// plugged in or out, a laptop docked): the monitor of the same device name, or else the one of
// the same rectangle; the entire desktop (0) when it has gone, for item 0, and for an item that
// named no monitor or one whose identity was unknown. Monitors are in list order (item n is
// entry n - 1), nothing for one that could not be read.
int ItemAfterMonitorChange(int item, const std::vector<std::optional<MonitorIdentity>>& before,
                           const std::vector<std::optional<MonitorIdentity>>& after);

struct CropPlan {
  std::vector<std::string> messages;  // shown one after the other, in this order
  std::optional<Rect> crop;           // in bitmap coordinates; nothing keeps the whole picture
};

// Decides how a capture of the given size is cropped for the chosen item. monitorRects holds
// each monitor's rectangle in desktop coordinates, or nothing when it could not be read.
//   - Item 0, no monitors, or an item that names no monitor: no crop, no message.
//   - A bitmap whose width and height both differ from the virtual screen is no picture of it
//     (Alt+PrintScreen): no crop, no message. One matching dimension is enough to go on.
//   - An unreadable monitor: one message each; it takes part as the rectangle (0, 0, 0, 0).
//   - Rectangles that do not span the virtual screen exactly: one message, no crop.
//   - A chosen monitor whose rectangle is empty (unreadable) is not cropped to.
CropPlan PlanCrop(int itemIndex, const std::vector<std::optional<Rect>>& monitorRects, Size virtualScreen,
                  Size bitmap);

// Replaces the bitmap with the part r of it, copied 1:1, in the same pixel format. Parts of r
// outside the bitmap come out black.
void CropBitmap(vcl::TBitmap& bitmap, const Rect& r);

}  // namespace Monitors
