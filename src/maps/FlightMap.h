#pragma once

// The flights on a map of snapshots: those of the recorded track (the track files of the
// snapshot folder, one a UTC day) whose time overlaps the listed snapshots', each written as its
// own track (GPX) or folder with its path and the snapshots taken during it (KML).

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "imaging/ExifGpsReader.h"
#include "position/AirportTable.h"
#include "track/Flights.h"

struct SnapMap;
struct MapSnap;

struct MapFlight {
  std::string name;  // "EHAM to EGLL, 2027-01-02 10:12-11:40 UTC"
  std::vector<TrackFix> fixes;
};

// The flights of the folder's track files (folder with its trailing separator) that overlap the
// time from the first to the last snapshot of the facts; read on any thread, a day's file after
// the other, the rest given up once cancel is set. Nothing when no snapshot has a time.
std::vector<Flight> ReadMapFlights(const std::string& folder, const std::vector<ExifSnapFacts>& facts,
                                   const std::atomic<bool>& cancel);

// Puts the flights on the map, named by the airport table.
void AddMapFlights(SnapMap& map, std::vector<Flight> flights, const AirportTable& airports);

// The flight a snapshot was taken during; none without its time or outside every flight.
const MapFlight* FlightOf(const SnapMap& map, const MapSnap& snap);

void AppendKmlFlights(std::string& out, const SnapMap& map);
void AppendGpxFlights(std::string& out, const SnapMap& map);
