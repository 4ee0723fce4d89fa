#pragma once

// The system's monitors for the settings page's monitor list and for the crop of each capture.
// The monitors are those the system enumerated when this was first used (at start-up, when the
// main window fills its list) or at the latest RereadMonitors: list and crop number them alike
// between changes of the display arrangement.

#include <functional>
#include <string>
#include <vector>

#include "base/Bitmap.h"
#include "capture/MonitorGeometry.h"

namespace Monitors {

// The items of the monitor list: the entire desktop, then one per monitor (MonitorGeometry.h).
// The item to select for a stored setting is SelectedItem(stored, items.size()).
std::vector<std::string> MonitorComboItems();

// Reads the system's monitors again after the display arrangement changed, and returns the
// list item that shows the monitor of selectedItem now (MonitorGeometry.h's
// ItemAfterMonitorChange).
int RereadMonitors(int selectedItem);

// Crops a PrintScreen capture to the monitor of the given list item, or leaves it whole (item 0,
// no monitors, a picture that is not of the virtual screen, an inconsistent arrangement).
// Problems are shown through showMessage, each before the next step; nothing is raised.
// The rectangle of the screen, in desktop coordinates, that a picture straight from the screen
// takes for the given list item: the monitor's full rectangle, or the whole virtual screen for
// item 0 and for an item that names no monitor known now.
Rect ScreenRectOfItem(int itemIndex);

void CropToMonitor(vcl::TBitmap& bitmap, int itemIndex,
                   const std::function<void(const std::string&)>& showMessage);

}  // namespace Monitors
