#include "capture/Monitors.h"

#include <windows.h>

#include <optional>

#include "capture/MonitorGeometry.h"
#include "vcl/Guarded.h"
#include "vcl/WideText.h"

namespace Monitors {

namespace {

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
  // Out of memory here must not unwind through user32: it ends the enumeration instead.
  return vcl::Guarded(
      [&] {
        reinterpret_cast<std::vector<HMONITOR>*>(list)->push_back(monitor);
        return TRUE;
      },
      FALSE);
}

std::vector<std::optional<MonitorIdentity>> Identities(const std::vector<HMONITOR>& monitors) {
  std::vector<std::optional<MonitorIdentity>> identities;
  for (HMONITOR monitor : monitors) {
    MONITORINFOEXW info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(monitor, &info)) {
      identities.emplace_back();
      continue;
    }
    const RECT& r = info.rcMonitor;
    identities.push_back(MonitorIdentity{vcl::FromWide(info.szDevice), {r.left, r.top, r.right, r.bottom}});
  }
  return identities;
}

Size VirtualScreen() {
  return {GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

struct MonitorList {
  std::vector<HMONITOR> handles;
  // Taken with the handles: once the arrangement has changed, old handles may read as nothing.
  std::vector<std::optional<MonitorIdentity>> identities;
  Size virtualScreen;
};

MonitorList EnumerateMonitors() {
  MonitorList list;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&list.handles));
  list.identities = Identities(list.handles);
  list.virtualScreen = VirtualScreen();
  return list;
}

// The list that the monitor list and the crop share, read when first used and again by
// RereadMonitors.
MonitorList& CurrentMonitors() {
  static MonitorList monitors = EnumerateMonitors();
  return monitors;
}

const std::vector<HMONITOR>& SystemMonitors() {
  return CurrentMonitors().handles;
}

std::optional<MonitorInfo> ReadMonitorInfo(HMONITOR monitor) {
  static_assert(sizeof(MONITORINFO) == 40);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoA(monitor, &info)) return std::nullopt;
  const RECT& r = info.rcMonitor;
  return MonitorInfo{{r.left, r.top, r.right, r.bottom}, (info.dwFlags & MONITORINFOF_PRIMARY) != 0};
}

}  // namespace

std::vector<std::string> MonitorComboItems() {
  std::vector<std::optional<MonitorInfo>> monitors;
  for (HMONITOR monitor : SystemMonitors()) monitors.push_back(ReadMonitorInfo(monitor));
  return ComboItems(VirtualScreen(), monitors);
}

int RereadMonitors(int selectedItem) {
  MonitorList& monitors = CurrentMonitors();
  MonitorList now = EnumerateMonitors();
  const int item = ItemAfterMonitorChange(selectedItem, monitors.identities, now.identities);
  monitors = std::move(now);
  return item;
}

Rect ScreenRectOfItem(int itemIndex) {
  const MonitorList& monitors = CurrentMonitors();
  if (itemIndex >= 1 && static_cast<std::size_t>(itemIndex) <= monitors.identities.size()) {
    const std::optional<MonitorIdentity>& identity = monitors.identities[itemIndex - 1];
    if (identity && identity->bounds.Width() > 0 && identity->bounds.Height() > 0) return identity->bounds;
  }
  const int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  return {left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN), top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

void CropToMonitor(vcl::TBitmap& bitmap, int itemIndex,
                   const std::function<void(const std::string&)>& showMessage) {
  const MonitorList& monitors = CurrentMonitors();
  std::vector<std::optional<Rect>> rects;
  Size screen = monitors.virtualScreen;
  if (screen.width == bitmap.Width() && screen.height == bitmap.Height()) {
    // The arrangement as read at start or at the last display change. Asking the system again
    // for every capture costs more than all the rest of the pipeline but the JPEG encoding.
    for (const std::optional<MonitorIdentity>& identity : monitors.identities)
      rects.push_back(identity ? std::optional<Rect>(identity->bounds) : std::nullopt);
  } else {
    // Not a picture of the screen as known: the screen may have changed before the program heard
    // of it, so ask the system.
    for (HMONITOR monitor : monitors.handles) {
      const std::optional<MonitorInfo> info = ReadMonitorInfo(monitor);
      rects.push_back(info ? std::optional<Rect>(info->bounds) : std::nullopt);
    }
    screen = VirtualScreen();
  }
  const CropPlan plan = PlanCrop(itemIndex, rects, screen, {bitmap.Width(), bitmap.Height()});
  for (const std::string& message : plan.messages) showMessage(message);
  if (plan.crop) CropBitmap(bitmap, *plan.crop);
}

}  // namespace Monitors
