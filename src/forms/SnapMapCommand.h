#pragma once

// "Save map..." of the "All snaps" page: the listed snapshots that carry a position, saved as a
// Google Earth (KML) or GPS exchange (GPX) file, or as a Google Earth archive (KMZ) holding the
// pictures too, chosen in the standard save dialog.

#include <windows.h>

#include <atomic>
#include <chrono>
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
// in the snapshot folder, on a thread of its own: the window thread, which takes the captures,
// goes on with its messages while the dialog lists the folder (under Wine, seconds for a folder
// of thousands of snaps). The dialog's owner is the main window, which it keeps disabled while
// open. Once the user has chosen, the files listed at the click are read, the map is made and
// written on another thread, so that the window thread never waits for the folder or for the
// chosen place (a slow or unreachable share), and Ended gives the status bar's text. The map
// goes through a temporary file, so a failure leaves no half file. Window thread only, but for
// the dialog and the work.
class SnapMapCommand {
 public:
  // The place is chosen and the work has started: reading is the status text for meanwhile.
  using Started = std::function<void(const std::string& reading)>;
  // The command has ended, however: status is what was written, that no snapshot has a
  // position, or empty (cancelled, in the dialog or by Cancel). Called on the window thread; a
  // failed dialog, read or write throws vcl::Exception ("Save map: ...") after it.
  using Ended = std::function<void(const std::string& status)>;

  SnapMapCommand(Started started, Ended ended);
  // Closes the dialog if it is open, as Finish does, however long it takes.
  ~SnapMapCommand();
  SnapMapCommand(const SnapMapCommand&) = delete;
  SnapMapCommand& operator=(const SnapMapCommand&) = delete;

  // Opens the dialog and returns at once; the choice starts the work (Started), a cancel ends
  // the command (Ended, with an empty status). The airport table is copied for the work then.
  void Start(SnapMapRequest request);
  // Stops the reading, if it has begun; Ended then tells, with an empty status. The dialog stays
  // open: its choice saves the map of the files listed at the click. A map being written is
  // finished: the place was chosen, and Ended tells how it went.
  void Cancel();
  // Started and not yet ended: the dialog open, or the work under way.
  bool Running() const { return running_; }
  // The dialog is open (or its answer not yet taken).
  bool Asking() const { return dialog_.Busy(); }
  // For the program's end: closes the dialog if it is open and waits for its thread, answering
  // meanwhile the messages it sends to its owner, at most `bound`; true once the thread has
  // ended. No dialog opens after it.
  bool Finish(std::chrono::milliseconds bound);

 private:
  void Chosen();
  void Done();
  void End(const std::string& status);

  Started started_;
  Ended ended_;
  bool running_ = false;
  SnapMapRequest asked_;  // while the dialog is open
  std::shared_ptr<std::atomic<bool>> stopReading_;
  // The dialog's thread, in an apartment of its own; gives the choice, or nothing.
  WindowTask<std::optional<SaveMapChoice>> dialog_{[this] { Chosen(); }, CapturePausing::GoesOn};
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
