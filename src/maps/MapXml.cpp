#include "maps/MapXml.h"

#include <charconv>

// value with a fixed number of decimals and a point, whatever the locale; never "-0.000".
std::string Fixed(double value, int decimals) {
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  std::string text(buffer, result.ptr);
  if (text.find_first_not_of("-0.") == std::string::npos && text[0] == '-') text.erase(0, 1);
  return text;
}

// Degrees to the ten-millionth (about 1 cm), more than the tags' thousandth of a second holds.
std::string Degrees(double degrees) {
  return Fixed(degrees, 7);
}

std::string Metres(double metres) {
  return Fixed(metres, 2);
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
