#pragma once

// What a map file may hold and where its picture links point.

#include <cstddef>
#include <string>
#include <string_view>

#include "maps/SnapMap.h"

// The most bytes a map file may take: some 100,000 snapshots of an ordinary flight, and a file
// that Google Earth still opens. SnapMapSavedText names it.
inline constexpr std::size_t kMostMapBytes = std::size_t{64} << 20;

// Keeps, in their order, the snaps whose entries fit with the rest of the document in
// mostBytes; the others are counted in beyondSizeLimit. Each entry is measured as it would be
// written, with the map's pictureLinks, so the document WriteSnapMap makes stays within the bound.
void FitSnapMap(SnapMap& map, MapFormat format, std::string_view title,
                std::size_t mostBytes = kMostMapBytes);

// The pictureLinks for a map saved as mapPath (a full Windows path) of the pictures in
// pictureFolder: empty when the map is saved beside them, so the links stay relative and the
// two travel together; else the pictures' folder as a file URL ending in '/' ("file:///C:/Snaps/",
// "file://server/share/Snaps/"), so the links open wherever the map is.
std::string PictureLinksFor(std::string_view pictureFolder, std::string_view mapPath);
