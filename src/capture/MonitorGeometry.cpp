#include "capture/MonitorGeometry.h"

#include <algorithm>
#include <cstring>

namespace Monitors {

namespace {

std::string SizeText(std::int64_t width, std::int64_t height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

// Edges in 64 bits, so that moving hand-made rectangles can never overflow.
struct Edges {
  std::int64_t left, top, right, bottom;
};

std::string SelfCheckLines(const std::vector<Edges>& rects, Size virtualScreen) {
  std::int64_t minX = rects.front().left, minY = rects.front().top;
  std::int64_t maxX = rects.front().right, maxY = rects.front().bottom;
  for (const Edges& r : rects) {
    minX = std::min(minX, r.left);
    minY = std::min(minY, r.top);
    maxX = std::max(maxX, r.right);
    maxY = std::max(maxY, r.bottom);
  }
  std::string lines;
  if (minX != 0) lines += "MinX is " + std::to_string(minX) + ", but it should be 0\n";
  if (minY != 0) lines += "MinY is " + std::to_string(minY) + ", but it should be 0\n";
  if (maxX != virtualScreen.width)
    lines += "MaxX is " + std::to_string(maxX) + ", but it should be " + std::to_string(virtualScreen.width) +
             "\n";
  if (maxY != virtualScreen.height)
    lines += "MaxY is " + std::to_string(maxY) + ", but it should be " +
             std::to_string(virtualScreen.height) + "\n";
  return lines;
}

}  // namespace

std::vector<std::string> ComboItems(Size virtualScreen,
                                    const std::vector<std::optional<MonitorInfo>>& monitors) {
  std::vector<std::string> items;
  items.push_back("Entire desktop, " + SizeText(virtualScreen.width, virtualScreen.height));
  for (std::size_t i = 0; i < monitors.size(); ++i) {
    std::string item = "Monitor #" + std::to_string(i + 1);
    if (const auto& monitor = monitors[i]) {
      item += ", " + SizeText(monitor->bounds.Width(), monitor->bounds.Height());
      if (monitor->primary) item += " (primary)";
    }
    items.push_back(std::move(item));
  }
  return items;
}

int SelectedItem(int storedIndex, int itemCount) {
  return storedIndex >= 0 && storedIndex < itemCount ? storedIndex : 0;
}

int ItemAfterMonitorChange(int item, const std::vector<std::optional<MonitorIdentity>>& before,
                           const std::vector<std::optional<MonitorIdentity>>& after) {
  if (item < 1 || static_cast<std::size_t>(item) > before.size() || !before[item - 1]) return 0;
  const MonitorIdentity& chosen = *before[item - 1];
  const auto find = [&](auto same) {
    for (std::size_t n = 0; n < after.size(); ++n)
      if (after[n] && same(*after[n])) return static_cast<int>(n) + 1;
    return 0;
  };
  if (!chosen.device.empty())
    if (const int byDevice = find([&](const MonitorIdentity& m) { return m.device == chosen.device; }))
      return byDevice;
  return find([&](const MonitorIdentity& m) { return m.bounds == chosen.bounds; });
}

CropPlan PlanCrop(int itemIndex, const std::vector<std::optional<Rect>>& monitorRects, Size virtualScreen,
                  Size bitmap) {
  CropPlan plan;
  if (itemIndex == 0 || monitorRects.empty()) return plan;
  if (itemIndex < 0 || static_cast<std::size_t>(itemIndex) > monitorRects.size()) return plan;
  if (bitmap.width != virtualScreen.width && bitmap.height != virtualScreen.height) return plan;

  std::vector<Edges> rects;
  for (std::size_t i = 0; i < monitorRects.size(); ++i) {
    const Rect r = monitorRects[i].value_or(Rect{});
    if (!monitorRects[i])
      plan.messages.push_back("Error: Unable to get information for monitor #" + std::to_string(i + 1));
    rects.push_back({r.left, r.top, r.right, r.bottom});
  }

  // Desktop coordinates may be negative left of and above the primary monitor; the bitmap's
  // origin is the virtual screen's top-left corner.
  std::int64_t minLeft = 0, minTop = 0;
  for (const Edges& r : rects) {
    minLeft = std::min(minLeft, r.left);
    minTop = std::min(minTop, r.top);
  }
  for (Edges& r : rects) {
    r.left -= minLeft;
    r.right -= minLeft;
    r.top -= minTop;
    r.bottom -= minTop;
  }

  if (const std::string lines = SelfCheckLines(rects, virtualScreen); !lines.empty()) {
    plan.messages.push_back("Glimpso found a logical error in itself.\n\n" + lines +
                            "\nPlease forward this error (and a description of your multimonitor setup) to " +
                            kSupportAddress);
    return plan;
  }

  // Having passed the check, every edge lies within 0..W or 0..H and fits in 32 bits.
  const Edges& chosen = rects[static_cast<std::size_t>(itemIndex) - 1];
  if (chosen.right <= chosen.left || chosen.bottom <= chosen.top) return plan;
  plan.crop = Rect{static_cast<std::int32_t>(chosen.left), static_cast<std::int32_t>(chosen.top),
                   static_cast<std::int32_t>(chosen.right), static_cast<std::int32_t>(chosen.bottom)};
  return plan;
}

void CropBitmap(vcl::TBitmap& bitmap, const Rect& r) {
  // A monitor that is the whole picture (one monitor, or "Monitor #1" of one) needs no copy.
  if (r.left == 0 && r.top == 0 && r.right == bitmap.Width() && r.bottom == bitmap.Height()) return;
  vcl::TBitmap cropped(static_cast<int>(r.Width()), static_cast<int>(r.Height()), bitmap.PixelFormat());
  const int bpp = bitmap.BytesPerPixel();
  // The columns and rows of r that lie inside the bitmap; the rest stays black.
  const std::int64_t fromX = std::max<std::int64_t>(r.left, 0);
  const std::int64_t toX = std::min<std::int64_t>(r.right, bitmap.Width());
  const std::int64_t fromY = std::max<std::int64_t>(r.top, 0);
  const std::int64_t toY = std::min<std::int64_t>(r.bottom, bitmap.Height());
  if (fromX < toX) {
    const std::size_t bytes = static_cast<std::size_t>(toX - fromX) * bpp;
    for (std::int64_t y = fromY; y < toY; ++y) {
      std::memcpy(cropped.ScanLine(static_cast<int>(y - r.top)) + (fromX - r.left) * bpp,
                  bitmap.ScanLine(static_cast<int>(y)) + fromX * bpp, bytes);
    }
  }
  bitmap.TakeOver(cropped);
}

}  // namespace Monitors
