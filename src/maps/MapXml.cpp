#include "maps/MapXml.h"

#include "util/Text.h"

// Degrees to the ten-millionth (about 1 cm), more than the tags' thousandth of a second holds.
std::string Degrees(double degrees) {
  return FixedDecimals(degrees, 7);
}

std::string Metres(double metres) {
  return FixedDecimals(metres, 2);
}

// GPX longitudes run from -180 up to, but not including, 180: the same meridian.
double GpxLongitude(double longitude) {
  return longitude == 180.0 ? -180.0 : longitude;
}

void AppendElement(std::string& out, std::string_view indent, std::string_view name, std::string_view text) {
  out += indent;
  out += '<';
  out += name;
  out += '>';
  out += text;
  out += "</";
  out += name;
  out += ">\n";
}
