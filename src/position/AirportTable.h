#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// One location of the built-in airport table: positions in degrees, north and east positive.
struct Airport {
  double Latitude;
  double Longitude;
  std::string Icao;
  std::string Name;
};

// Reads the airport table text (the "ICAO" resource): 8-bit text, one airport a line as
// identifier, latitude, longitude and name separated by tabs. Lines starting with ';' are
// comments; empty lines and lines of fewer than three words are skipped; a name is optional.
// The records come in the order of the lines; the names are turned from Windows-1252 into the
// program's UTF-8, nothing else is converted.
std::vector<Airport> ParseAirportTable(std::string_view resourceBytes);

// The loaded table: the records in file order, and beside them their positions packed as
// latitude, longitude pairs, so that the nearest-airport scan walks 16 bytes per airport
// instead of whole records. Never changed once made.
class AirportTable {
 public:
  AirportTable() = default;
  explicit AirportTable(std::vector<Airport> airports);

  const std::vector<Airport>& Airports() const { return airports_; }
  std::size_t Count() const { return airports_.size(); }
  bool Empty() const { return airports_.empty(); }
  const Airport& operator[](std::size_t index) const { return airports_[index]; }

  // Latitude of airport i at 2 * i, its longitude at 2 * i + 1.
  const std::vector<double>& Positions() const { return positions_; }

 private:
  std::vector<Airport> airports_;
  std::vector<double> positions_;
};
