#pragma once

// "Save map..." of the "All snaps" page: the listed snapshots that carry a position, saved as a
// Google Earth (KML) or GPS exchange (GPX) file chosen in the standard save dialog.

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "imaging/BackgroundDecode.h"
#include "imaging/ExifGpsReader.h"
#include "maps/FlightMap.h"
#include "position/AirportTable.h"
#include "vcl/WorkerNotice.h"

struct SnapMapRequest {
  HWND owner = nullptr;                    // the dialog's owner
  std::string folder;                      // the snapshots' folder, as a full path
  std::string prefix;                      // the file names' prefix: the map is proposed as <prefix>-map.kml
  std::vector<std::string> names;          // the page's listing: bare file names
  const AirportTable* airports = nullptr;  // for the position lines; none gives lines without airport
  bool latLon = false;                     // the position lines with latitude and longitude
};

// The command from its click to its status text. The listed files' EXIF blocks are read on a
// thread of its own, so that the window thread, which takes the captures, never waits for the
// folder; once they are in, the save dialog opens (modal, on the window thread), the map is
// written on a thread of its own again (the chosen place may be a slow or unreachable share)
// through a temporary file, so that a failure leaves no half file, and Ended gives the status
// bar's text. Window thread only, but for the reading and the writing.
class SnapMapCommand {
 public:
  // The command has ended, however: status is what was written, that no snapshot has a
  // position (then no dialog opened), or empty (cancelled, in the dialog or by Cancel). Called
  // on the window thread; a failed read or write throws vcl::Exception ("Save map: ...") after it.
  using Ended = std::function<void(const std::string& status)>;

  explicit SnapMapCommand(Ended ended);
  // Abandons a reading, joining its thread.
  ~SnapMapCommand() = default;
  SnapMapCommand(const SnapMapCommand&) = delete;
  SnapMapCommand& operator=(const SnapMapCommand&) = delete;

  // Starts reading the listed files and returns the status text for meanwhile. The airport
  // table is used on the window thread only, once the files are read.
  std::string Start(SnapMapRequest request);
  // Abandons the reading, if one runs, and then tells Ended with an empty status. A map being
  // written is finished: the place was chosen, and Ended tells how it went.
  void Cancel();
  // Started and not yet ended: reading, asking where, or writing.
  bool Running() const { return phase_ != Phase::Idle; }

 private:
  enum class Phase { Idle, Reading, Asking, Writing };
  void Notice();  // of the reading or of the writing
  void Read();
  void Written();
  // Ends the command: Ended with the status.
  void End(const std::string& status);

  Ended ended_;
  SnapMapRequest request_;
  Phase phase_ = Phase::Idle;
  vcl::TWorkerNotice notice_;
  // Not paused by captures: they leave the cores to captures, and the reading would start again
  // from the first file. After their notice: the threads end first.
  struct Reading {
    std::vector<ExifSnapFacts> facts;
    std::vector<Flight> flights;  // of the recorded track, overlapping the snapshots' time
  };
  BackgroundTask<Reading> reading_{notice_.Poster(), false};
  BackgroundTask<std::string> writing_{notice_.Poster(), false};  // gives the status text
};

// The EXIF facts of each listed file of the folder, in the listing's order; the rest left empty
// once cancel is set, checked between files.
std::vector<ExifSnapFacts> ReadSnapExifs(const std::string& folder, const std::vector<std::string>& names,
                                         const std::atomic<bool>& cancel);

// What the EXIF block of a snapshot tells, read as ReadJpegFileExif reads it, with one open and
// one read of the first bytes (under Wine each file call is a trip to its server); all empty
// when the file cannot be read.
ExifSnapFacts ReadSnapExif(const std::string& path);

// Writes bytes to path through a temporary file in the same folder, renamed over path at the end.
void WriteFileReplacing(const std::string& path, const std::string& bytes);
