#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "position/AirportIndex.h"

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

// The loaded table: the records in file order, and beside them the index that finds the nearest
// of them on the globe, built once here. Never changed once made.
class AirportTable {
 public:
  AirportTable() = default;
  explicit AirportTable(std::vector<Airport> airports);

  const std::vector<Airport>& Airports() const { return airports_; }
  std::size_t Count() const { return airports_.size(); }
  bool Empty() const { return airports_.empty(); }
  const Airport& operator[](std::size_t index) const { return airports_[index]; }

  // The record at the smallest great-circle distance, the earliest of equals, and that distance.
  std::optional<AirportIndex::Match> Nearest(double latitude, double longitude) const {
    return index_.Nearest(latitude, longitude);
  }

 private:
  std::vector<Airport> airports_;
  AirportIndex index_;
};
