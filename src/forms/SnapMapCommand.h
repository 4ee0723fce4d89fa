#pragma once

// "Save map..." of the "All snaps" page: the listed snapshots that carry a position, saved as a
// Google Earth (KML) or GPS exchange (GPX) file, or as a Google Earth archive (KMZ) holding the
// pictures too, chosen in the standard save dialog.

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "background/WindowTask.h"
#include "forms/SaveMapDialog.h"
#include "imaging/ExifGpsReader.h"
#include "maps/FlightMap.h"
#include "maps/SnapMap.h"
#include "position/AirportTable.h"

struct SnapMapRequest {
  HWND owner = nullptr;                    // the dialog's owner
  std::string folder;                      // the snapshots' folder, as a full path
  std::string prefix;                      // the file names' prefix: the map is proposed as <prefix>-map.kml
  std::vector<std::string> names;          // the page's listing: bare file names
  const AirportTable* airports = nullptr;  // for the position lines; none gives lines without airport
  bool latLon = false;                     // the position lines with latitude and longitude
};

// The command from its click to its status text. The save dialog opens first, from the click,
// in the snapshot folder; then the listed files' EXIF blocks are read, the map is made and
// written on a thread of its own, so that the window thread, which takes the captures, never
// waits for the folder or for the chosen place (a slow or unreachable share), and Ended gives
// the status bar's text. The map goes through a temporary file, so a failure leaves no half file.
// Window thread only, but for the work.
class SnapMapCommand {
 public:
  // The command has ended, however: status is what was written, that no snapshot has a
  // position, or empty (cancelled, in the dialog or by Cancel). Called on the window thread; a
  // failed read or write throws vcl::Exception ("Save map: ...") after it.
  using Ended = std::function<void(const std::string& status)>;

  explicit SnapMapCommand(Ended ended);
  SnapMapCommand(const SnapMapCommand&) = delete;
  SnapMapCommand& operator=(const SnapMapCommand&) = delete;

  // Asks where to save; once the user has chosen, starts the work and returns the status text
  // for meanwhile; when the user cancels, Ended comes at once with an empty status and so does
  // the result. The airport table is copied for the work.
  std::string Start(SnapMapRequest request);
  // Stops the reading, if it has not ended; Ended then tells, with an empty status. A map being
  // written is finished: the place was chosen, and Ended tells how it went.
  void Cancel();
  // Started and not yet ended.
  bool Running() const { return running_; }

 private:
  void Done();
  void End(const std::string& status);

  Ended ended_;
  bool running_ = false;
  std::shared_ptr<std::atomic<bool>> stopReading_;
  // Not paused by captures: they leave the cores to captures, and the reading would start again
  // from the first file. Gives the status text.
  WindowTask<std::string> work_{[this] { Done(); }, CapturePausing::GoesOn};
};

// What the map's work needs once the place is chosen, all of it its own: the window it came
// from may go first.
struct SnapMapWork {
  std::string folder;
  std::vector<std::string> names;
  AirportTable airports;
  bool latLon = false;
  SaveMapChoice choice;
};

// The work from Save to the status text, as the command runs it on its worker: the listed
// files read, the map made with the flights of the folder's track, written to the chosen place.
// The status text, or empty when stopped before the writing began.
std::string MakeAndWriteSnapMap(const SnapMapWork& work, const std::atomic<bool>& stopReading,
                                const std::atomic<bool>& cancel);

// What the EXIF block of a snapshot tells, read as ReadJpegFileExif reads it, with one open and
// one read of the first bytes (under Wine each file call is a trip to its server); all empty
// when the file cannot be read. fileBytes, when given, gets the file's size from the same open.
ExifSnapFacts ReadSnapExif(const std::string& path, std::optional<std::uint64_t>* fileBytes = nullptr);
