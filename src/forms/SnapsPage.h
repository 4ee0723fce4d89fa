#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "background/WindowTask.h"
#include "forms/PageHost.h"
#include "forms/SnapFolderSettings.h"
#include "forms/SnapMapCommand.h"
#include "imaging/BackgroundDecode.h"
#include "position/AirportTable.h"
#include "util/SnapDeletePlan.h"
#include "util/SnapListing.h"
#include "vcl/Control.h"
#include "vcl/Image.h"
#include "vcl/ListBox.h"
#include "vcl/PageControl.h"
#include "vcl/Splitter.h"
#include "vcl/Timer.h"

// The "All snaps" page: the *.jpg files of the screenshot folder in a list, and a preview of the
// one under the list's focus, loaded once the focus has rested for 100 ms. A click on a name
// puts its path on the clipboard, a double click shows the file at actual size, Delete deletes
// the selected files, "Save map..." writes where the geotagged ones were taken as KML or GPX.
// The folder is read off the window thread; meanwhile the list is empty and the status bar says
// "Listing...". Every path the page acts on is made from the folder of the list it shows.
class SnapsPage {
 public:
  // The list is read from the folder of the settings that currentSettings gives at that moment.
  SnapsPage(vcl::TTabSheet& sheet, const PageHost& host, std::function<SnapFolderSettings()> currentSettings);

  // The folder was changed, or files deleted from it: the list is read again when next shown,
  // and a listing under way starts again, its result never shown.
  void FolderChanged();
  // A capture was saved at this full path: the list is read again when next shown, and a
  // listing under way shows it too.
  void SnapSaved(const std::string& path);
  // The airports that name where the geotagged snapshots were taken in "Save map...".
  void UseAirports(const AirportTable& airports) { airports_ = &airports; }

  // A Delete's shell work is under way on its worker.
  bool Deleting() const { return deleting_.Busy(); }
  // Waits until a Delete under way has ended, answering meanwhile the messages other threads send
  // to this thread's windows: the shell's dialogs on the worker are owned by the main window, and
  // they cannot end while its thread waits without answering. Before the windows go.
  void FinishDelete();

  // "Save map..." asks where to save: an open question of Glimpso's.
  bool AskingWhereToSaveMap() const { return snapMap_.Asking(); }
  // Closes the save dialog if it is open and waits for its thread, answering meanwhile what it
  // sends to the main window, at most `bound`; true when it has ended. For the program's end: no
  // map is started after it.
  bool EndSaveMap(std::chrono::milliseconds bound);

  // Places the list, the button, the splitter and the preview on the page at the given DPI.
  void Layout(int dpi);

  vcl::TTabSheet& AllSheet;
  vcl::TListBox PreviewList{AllSheet.At(0, 0, 263, 400), 18};
  vcl::TButton SaveMapButton{AllSheet.At(4, 404, 110, 26), "Save &map..."};
  vcl::TSplitter Splitter1{AllSheet.At(263, 0, 8, 400)};
  vcl::TImage PreviewImg{AllSheet.At(271, 0, 300, 400), false};
  vcl::TTimer LoadTim{100};

 private:
  void AllSheetShow();
  void AllSheetResize();
  void PreviewListClick();
  void PreviewListDblClick();
  void PreviewListKeyDown(WORD& key);
  void PreviewImgDblClick();
  void DeleteSelectedSnaps();
  // The plan is made: the questions, then the shell's work on a worker.
  void DeletePlanned();
  // The delete's worker is done: the list read again and what was done in the status bar.
  void SnapsDeleted();
  void SaveMapButtonClick();
  void SnapMapStarted(const std::string& reading);
  void SnapMapEnded(const std::string& status);
  // Whether an index denotes an item of PreviewList.
  bool Listed(int item) const { return item >= 0 && static_cast<std::size_t>(item) < shown_.names.size(); }
  // The full path of an item of PreviewList, in the folder it was listed from.
  std::string SnapPath(int item) const;

  // The listing: the folder is read on a worker; its notice fills the list.
  void StartListing();
  void SnapsListed();
  // "Listing..." gives way to the text it replaced, unless a newer one came meanwhile.
  void EndListingStatus();

  // The preview: LoadTim's tick starts the decode of the file under the focus off the window
  // thread; its notice puts the picture into PreviewImg.
  void LoadTimTimer();
  void ShowPreview(const std::string& path);
  void PreviewDecoded();

  PageHost host_;
  std::function<SnapFolderSettings()> currentSettings_;
  const AirportTable* airports_ = nullptr;
  // Whether the list matches the folder: set here once the folder is read, cleared by FolderChanged.
  bool SnapListCurrent = false;
  // What PreviewList shows, its names read from here: under Wine each message to the watched
  // list takes some 150 microseconds, 0.6 s for the names of 2,000 selected files.
  SnapListing shown_;
  std::vector<std::string> savedWhileListing_;  // captures saved since the listing started
  std::string statusBeforeListing_;             // what "Listing..." replaced
  WindowTask<SnapListing> listing_{[this] { SnapsListed(); }, CapturePausing::GoesOn};
  int previewListUnits_;  // the list's width in 96-DPI units, as the splitter leaves it
  // The picture, or none when the file has gone.
  WindowTask<std::optional<vcl::TBitmap>> previewDecode_{[this] { PreviewDecoded(); },
                                                         CapturePausing::Pauses};
  // Delete: the plan's queries of the volumes, then the shell's work, off the window thread.
  WindowTask<SnapDeletePlan> planning_{[this] { DeletePlanned(); }, CapturePausing::GoesOn};
  WindowTask<SnapDeleteOutcome> deleting_{[this] { SnapsDeleted(); }, CapturePausing::GoesOn};
  // "Save map...": asks where to save on a thread of its own, then reads the files and writes the
  // map on another.
  SnapMapCommand snapMap_{[this](const std::string& reading) { SnapMapStarted(reading); },
                          [this](const std::string& status) { SnapMapEnded(status); }};
};
