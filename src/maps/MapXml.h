#pragma once

// The pieces the map's documents are written with: numbers as the formats want them, elements,
// and a snapshot's KML placemark, which the flights' folders hold too.

#include <string>
#include <string_view>

struct MapSnap;

// Degrees to the ten-millionth (about 1 cm), more than the tags' thousandth of a second holds.
std::string Degrees(double degrees);
std::string Metres(double metres);
// GPX longitudes run from -180 up to, but not including, 180: the same meridian.
double GpxLongitude(double longitude);
// indent<name>text</name> and a line end; text already XML.
void AppendElement(std::string& out, std::string_view indent, std::string_view name, std::string_view text);

// The snapshot as a KML placemark: its point, its time, its lines and picture in the balloon.
void AppendKmlSnap(std::string& out, const MapSnap& snap, const std::string& pictureLinks,
                   const std::string& indent);
