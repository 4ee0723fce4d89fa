#include "capture/Monitors.h"

#include <windows.h>

#include <optional>

#include "capture/MonitorGeometry.h"
#include "vcl/WideText.h"

namespace Monitors {

namespace {

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
  reinterpret_cast<std::vector<HMONITOR>*>(list)->push_back(monitor);
  return TRUE;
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

struct MonitorList {
  std::vector<HMONITOR> handles;
  // Taken with the handles: once the arrangement has changed, old handles may read as nothing.
  std::vector<std::optional<MonitorIdentity>> identities;
};

MonitorList EnumerateMonitors() {
  MonitorList list;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&list.handles));
  list.identities = Identities(list.handles);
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

Size VirtualScreen() {
  return {GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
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

void CropToMonitor(vcl::TBitmap& bitmap, int itemIndex,
                   const std::function<void(const std::string&)>& showMessage) {
  std::vector<std::optional<Rect>> rects;
  for (HMONITOR monitor : SystemMonitors()) {
    const std::optional<MonitorInfo> info = ReadMonitorInfo(monitor);
    rects.push_back(info ? std::optional<Rect>(info->bounds) : std::nullopt);
  }
  const CropPlan plan = PlanCrop(itemIndex, rects, VirtualScreen(), {bitmap.Width(), bitmap.Height()});
  for (const std::string& message : plan.messages) showMessage(message);
  if (plan.crop) CropBitmap(bitmap, *plan.crop);
}

}  // namespace Monitors
