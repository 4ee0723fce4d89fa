#include "capture/Monitors.h"

#include <windows.h>

#include <optional>

#include "capture/MonitorGeometry.h"

namespace Monitors {

namespace {

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
  reinterpret_cast<std::vector<HMONITOR>*>(list)->push_back(monitor);
  return TRUE;
}

const std::vector<HMONITOR>& SystemMonitors() {
  static const std::vector<HMONITOR> monitors = [] {
    std::vector<HMONITOR> list;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&list));
    return list;
  }();
  return monitors;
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
