#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "background/WindowTask.h"
#include "forms/PageHost.h"
#include "forms/SnapFolderSettings.h"
#include "forms/SnapMapCommand.h"
#include "imaging/BackgroundDecode.h"
#include "position/AirportTable.h"
#include "util/SnapDeletePlan.h"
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
class SnapsPage {
 public:
  // The list is read from the folder of the settings that currentSettings gives at that moment.
  SnapsPage(vcl::TTabSheet& sheet, const PageHost& host, std::function<SnapFolderSettings()> currentSettings);

  // The folder was changed, or a file put into it: the list is read again when next shown.
  void FolderChanged();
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
  // The delete's worker is done: the list read again and what was done in the status bar.
  void SnapsDeleted();
  void SaveMapButtonClick();
  void SnapMapStarted(const std::string& reading);
  void SnapMapEnded(const std::string& status);
  // The full path of an item of PreviewList, in the folder as it is set now.
  std::string SnapPath(int item) const;
  std::string SnapFolder() const { return currentSettings_().folder; }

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
  // The list's names as read, for "Save map...": copied from here, not asked of the list box
  // item by item (three messages each: under Wine 0.4 s for 1,000 names, on the window thread).
  std::vector<std::string> listed_;
  int previewListUnits_;  // the list's width in 96-DPI units, as the splitter leaves it
  WindowTask<vcl::TBitmap> previewDecode_{[this] { PreviewDecoded(); }, CapturePausing::Pauses};
  // Delete: the shell's work on the selected files, off the window thread.
  WindowTask<SnapDeleteOutcome> deleting_{[this] { SnapsDeleted(); }, CapturePausing::GoesOn};
  // "Save map...": asks where to save on a thread of its own, then reads the files and writes the
  // map on another.
  SnapMapCommand snapMap_{[this](const std::string& reading) { SnapMapStarted(reading); },
                          [this](const std::string& status) { SnapMapEnded(status); }};
};
