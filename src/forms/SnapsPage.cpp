#include "forms/SnapsPage.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <utility>
#include <vector>

#include "forms/SnapMapCommand.h"
#include "imaging/Jpegvclglue.h"
#include "util/Files.h"
#include "util/Folders.h"
#include "util/SnapDelete.h"
#include "util/SnapFolder.h"
#include "vcl/Application.h"
#include "vcl/Dpi.h"
#include "vcl/Resource.h"
#include "vcl/SentMessages.h"

namespace {

const char* const kListingText = "Listing...";

// The listing's work, on its worker: the folder's *.jpg files, unless Windows cannot reach them.
SnapListing ReadSnapFolder(const SnapFolderSettings& settings, const std::atomic<bool>& cancel) {
  SnapListing listing;
  listing.folder = settings.folder;
  listing.pathsTooLong = settings.PathsTooLong();
  if (listing.pathsTooLong) return listing;
  TFiles files;
  files.AddFiles(settings.folder, "*.jpg", false, false, &cancel);
  listing.names = std::move(files.List);
  listing.cloudOnly = files.CloudOnly;
  return listing;
}

}  // namespace

SnapsPage::SnapsPage(vcl::TTabSheet& sheet, const PageHost& host,
                     std::function<SnapFolderSettings()> currentSettings)
    : AllSheet(sheet),
      host_(host),
      currentSettings_(std::move(currentSettings)),
      previewListUnits_(PreviewList.Placed().width) {
  PreviewImg.SetCentred(true);
  {
    vcl::TBitmap placeholder;
    LoadFromJpgMemory(placeholder, vcl::ResourceBytes("NONE_JPG", RT_RCDATA));
    PreviewImg.SwapPicture(placeholder);
  }

  AllSheet.OnShow = [this] { AllSheetShow(); };
  AllSheet.OnHide = [this] {  // the page left: no question or map from it now
    planning_.Cancel();
    snapMap_.Cancel();
  };
  AllSheet.OnResize = [this] { AllSheetResize(); };
  PreviewList.OnClick = [this] { PreviewListClick(); };
  PreviewList.OnDblClick = [this] { PreviewListDblClick(); };
  PreviewList.OnKeyDown = [this](WORD& key) { PreviewListKeyDown(key); };
  Splitter1.OnMoved = [this](int left) {
    previewListUnits_ = MulDiv(left, 96, host_.Dpi());
    Layout(host_.Dpi());
  };
  SaveMapButton.OnClick = [this] { SaveMapButtonClick(); };
  LoadTim.OnTimer = [this] { LoadTimTimer(); };
  PreviewImg.OnDblClick = [this] { PreviewImgDblClick(); };
}

std::string SnapsPage::SnapPath(int item) const {
  return WithTrailingBackslash(shown_.folder) + shown_.names.at(static_cast<std::size_t>(item));
}

void SnapsPage::FolderChanged() {
  SnapListCurrent = false;
  if (listing_.Busy()) StartListing();
}

void SnapsPage::SnapSaved(const std::string& path) {
  SnapListCurrent = false;
  // The reading may have passed its name already.
  if (listing_.Busy()) savedWhileListing_.push_back(path);
}

void SnapsPage::AllSheetShow() {
  if (SnapListCurrent || listing_.Busy()) return;
  StartListing();
}

// The list empties at once, so that nothing acts on names of a folder as it was; a listing
// under way is abandoned.
void SnapsPage::StartListing() {
  snapMap_.Cancel();  // "Save map...": a new listing
  const SnapFolderSettings settings = currentSettings_();
  savedWhileListing_.clear();
  shown_ = {};
  PreviewList.SetItems(shown_.names);
  if (host_.status.PanelText() != kListingText) statusBeforeListing_ = host_.status.PanelText();
  host_.SetStatus(kListingText);
  listing_.Start([settings](const std::atomic<bool>& cancel) { return ReadSnapFolder(settings, cancel); });
}

void SnapsPage::SnapsListed() {
  SnapListing listing;
  try {
    if (!listing_.Take(listing)) return;
  } catch (...) {
    EndListingStatus();
    throw;
  }
  EndListingStatus();
  // Not an empty list without a word where Windows cannot reach the folder's snapshots.
  if (listing.pathsTooLong) host_.SetStatus(FolderPathsTooLongText(listing.folder));
  if (listing.cloudOnly > 0) host_.SetStatus(CloudOnlySnapsText(listing.cloudOnly));
  AddSavedMeanwhile(listing, savedWhileListing_);
  savedWhileListing_.clear();
  shown_ = std::move(listing);
  PreviewList.SetItems(shown_.names);
  SnapListCurrent = true;
}

void SnapsPage::EndListingStatus() {
  if (host_.status.PanelText() == kListingText) host_.SetStatus(statusBeforeListing_);
}

// The list and the preview fill the page's height beside the splitter; the button keeps its
// placed size and its margins in a row below the list.
void SnapsPage::Layout(int dpi) {
  RECT page;
  GetClientRect(AllSheet.Handle(), &page);
  const RECT button = vcl::PlacedRect(SaveMapButton.Placed(), dpi);
  const int gap = vcl::ScaleToDpi(SaveMapButton.Placed().top - PreviewList.Placed().height, dpi);
  const int buttonRow = gap + (button.bottom - button.top) + gap;
  const int splitter = vcl::ScaleToDpi(Splitter1.Placed().width, dpi);
  const int list = std::clamp(vcl::ScaleToDpi(previewListUnits_, dpi), 0,
                              std::max(0, static_cast<int>(page.right) - splitter));
  MoveWindow(PreviewList.Handle(), 0, 0, list, std::max(0, static_cast<int>(page.bottom) - buttonRow), TRUE);
  MoveWindow(SaveMapButton.Handle(), button.left, page.bottom - buttonRow + gap, button.right - button.left,
             button.bottom - button.top, TRUE);
  MoveWindow(Splitter1.Handle(), list, 0, splitter, page.bottom, TRUE);
  MoveWindow(PreviewImg.Handle(), list + splitter, 0,
             std::max(0, static_cast<int>(page.right) - list - splitter), page.bottom, TRUE);
}

void SnapsPage::AllSheetResize() {
  Layout(host_.Dpi());
  LoadTim.Restart();
}

void SnapsPage::PreviewListClick() {
  LoadTim.Restart();
  const int item = PreviewList.ItemIndex();
  if (!Listed(item)) return;
  CopyFileNameToClipboard(host_, SnapPath(item));
}

void SnapsPage::PreviewListDblClick() {
  const int item = PreviewList.ItemIndex();
  if (Listed(item)) ShowActualSize(host_, SnapPath(item));
}

void SnapsPage::PreviewImgDblClick() {
  const int item = PreviewList.ItemIndex();
  if (Listed(item)) ShowActualSize(host_, SnapPath(item));
}

void SnapsPage::PreviewListKeyDown(WORD& key) {
  if (key != VK_DELETE) return;
  key = 0;
  DeleteSelectedSnaps();
}

// Which volume each file is on and whether that volume has a Recycle Bin are asked on a worker
// (a large selection, a slow volume); the question comes when the plan is made.
void SnapsPage::DeleteSelectedSnaps() {
  if (planning_.Busy() || deleting_.Busy()) return;  // one delete at a time; its status is in the bar
  const std::vector<int> selected = PreviewList.SelectedIndices();
  if (selected.empty()) return;
  std::vector<std::string> paths;
  for (int item : selected)
    if (Listed(item)) paths.push_back(SnapPath(item));
  planning_.Start([paths = std::move(paths)](const std::atomic<bool>&) { return PlanSnapDelete(paths); });
}

void SnapsPage::DeletePlanned() {
  SnapDeletePlan plan;
  if (!planning_.Take(plan)) return;
  ConfirmedSnapDelete confirmed =
      ConfirmSnapDelete(std::move(plan), [this](const std::string& question, bool forGood) {
        const UINT flags = MB_YESNO | (forGood ? MB_ICONWARNING | MB_DEFBUTTON2 : MB_ICONQUESTION);
        return vcl::Application().ShowMessageBox(question, flags, host_.Owner()) == IDYES;
      });
  if (confirmed.toRecycleBin.empty() && confirmed.forGood.empty()) {
    host_.SetStatus(SnapDeleteOutcomeText(confirmed.unmoved));
    return;
  }
  // The shell moves the files on a thread of its own: captures are saved meanwhile.
  const std::size_t count = confirmed.toRecycleBin.size() + confirmed.forGood.size();
  host_.SetStatus("Deleting " + std::to_string(count) + (count == 1 ? " screenshot..." : " screenshots..."));
  deleting_.Start([owner = host_.Owner(), confirmed = std::move(confirmed)](const std::atomic<bool>&) {
    return CarryOutSnapDelete(owner, confirmed);
  });
}

void SnapsPage::FinishDelete() {
  while (deleting_.Busy() && !deleting_.Task().Wait(std::chrono::milliseconds(0)))
    vcl::AnswerSentMessages(50);
}

void SnapsPage::SnapsDeleted() {
  SnapDeleteOutcome outcome;
  if (!deleting_.Take(outcome)) return;
  FolderChanged();
  AllSheetShow();
  previewDecode_.Cancel();
  PreviewImg.Clear();
  LoadTim.Restart();
  host_.SetStatus(SnapDeleteOutcomeText(outcome));
}

// The dialog first, on its own thread; then the files listed now are read and the map written in
// the background, the button disabled from the choice until the command has ended. A second
// click while the dialog is open is ignored.
void SnapsPage::SaveMapButtonClick() {
  if (snapMap_.Running() || listing_.Busy()) return;
  const SnapFolderSettings settings = currentSettings_();
  snapMap_.Start({host_.Owner(), shown_.folder, settings.prefix, shown_.names, airports_, settings.latLon});
}

void SnapsPage::SnapMapStarted(const std::string& reading) {
  EnableWindow(SaveMapButton.Handle(), FALSE);  // SnapMapEnded enables it again
  host_.SetStatus(reading);
}

bool SnapsPage::EndSaveMap(std::chrono::milliseconds bound) {
  return snapMap_.Finish(bound);
}

void SnapsPage::SnapMapEnded(const std::string& status) {
  EnableWindow(SaveMapButton.Handle(), TRUE);
  host_.SetStatus(status);
}

// --- The preview

// The preview is decoded in the background: the previous picture stays until the new one is in,
// and a newer selection abandons the decode (and so does a capture, which starts it again).
void SnapsPage::LoadTimTimer() {
  LoadTim.SetEnabled(false);
  previewDecode_.Cancel();
  const int item = PreviewList.ItemIndex();
  if (!Listed(item)) return;
  ShowPreview(SnapPath(item));
}

// The file at the largest of the scales 1, 1/2, 1/4... at which it fits the preview area; an
// empty area when the file has gone. Whether it is there is asked on the decode's worker too: a
// file on a share that has gone away may take seconds to tell.
void SnapsPage::ShowPreview(const std::string& path) {
  RECT area;
  GetClientRect(PreviewImg.Handle(), &area);
  previewDecode_.Start([path, decode = PreviewDecode(path, area.right, area.bottom)](
                           const std::atomic<bool>& cancel) -> std::optional<vcl::TBitmap> {
    if (!FileExists(path)) return std::nullopt;
    return decode(cancel);
  });
}

// The decode's notice: the picture, or, for a file that cannot be read, its reason raised as any
// event's (the previous preview stays).
void SnapsPage::PreviewDecoded() {
  std::optional<vcl::TBitmap> preview;
  if (!previewDecode_.Take(preview)) return;
  if (preview)
    PreviewImg.SwapPicture(*preview);
  else
    PreviewImg.Clear();
}
