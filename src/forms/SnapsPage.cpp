#include "forms/SnapsPage.h"

#include <algorithm>
#include <vector>

#include "forms/FsPositionForm.h"
#include "forms/SnapMapCommand.h"
#include "imaging/Jpegvclglue.h"
#include "util/Files.h"
#include "util/Folders.h"
#include "util/SnapDelete.h"
#include "util/SnapFolder.h"
#include "vcl/Application.h"
#include "vcl/Resource.h"

SnapsPage::SnapsPage(vcl::TTabSheet& sheet, const PageHost& host, const SettingsPage& settings,
                     bool& listCurrent)
    : AllSheet(sheet),
      host_(host),
      settings_(settings),
      SnapListCurrent(listCurrent),
      previewListWidth_(vcl::Scale(263)) {
  PreviewImg.SetCentred(true);
  {
    vcl::TBitmap placeholder;
    LoadFromJpgMemory(placeholder, vcl::ResourceBytes("NONE_JPG", RT_RCDATA));
    PreviewImg.SwapPicture(placeholder);
  }

  AllSheet.OnShow = [this] { AllSheetShow(); };
  AllSheet.OnHide = [this] { snapMap_.Cancel(); };  // "Save map...": the page left
  AllSheet.OnResize = [this] { AllSheetResize(); };
  PreviewList.OnClick = [this] { PreviewListClick(); };
  PreviewList.OnDblClick = [this] { PreviewListDblClick(); };
  PreviewList.OnKeyDown = [this](WORD& key) { PreviewListKeyDown(key); };
  Splitter1.OnMoved = [this](int left) {
    previewListWidth_ = left;
    LayoutAllSheet();
  };
  SaveMapButton.OnClick = [this] { SaveMapButtonClick(); };
  LoadTim.OnTimer = [this] { LoadTimTimer(); };
  PreviewImg.OnDblClick = [this] { PreviewImgDblClick(); };
}

void SnapsPage::DpiChanged(int oldDpi, int newDpi) {
  previewListWidth_ = MulDiv(previewListWidth_, newDpi, oldDpi);
}

std::string SnapsPage::SnapPath(int item) const {
  return WithTrailingBackslash(settings_.SnapFolder()) + PreviewList.Item(item);
}

void SnapsPage::AllSheetShow() {
  if (SnapListCurrent) return;
  snapMap_.Cancel();  // "Save map...": a new listing
  TFiles files;
  const std::string folder = settings_.SnapFolder();
  // Not an empty list without a word where Windows cannot reach the folder's snapshots.
  if (settings_.SnapPathsTooLong(folder))
    host_.SetStatus(FolderPathsTooLongText(folder));
  else
    files.AddFiles(folder, "*.jpg", false, false);
  PreviewList.SetItems(files.List);
  SnapListCurrent = true;
}

void SnapsPage::LayoutAllSheet() {
  RECT page;
  GetClientRect(AllSheet.Handle(), &page);
  const int splitter = host_.ScaleUnits(8);
  const int list = std::clamp(previewListWidth_, 0, std::max(0, static_cast<int>(page.right) - splitter));
  const int buttonRow = host_.ScaleUnits(34);
  MoveWindow(PreviewList.Handle(), 0, 0, list, std::max(0, static_cast<int>(page.bottom) - buttonRow), TRUE);
  MoveWindow(SaveMapButton.Handle(), host_.ScaleUnits(4), page.bottom - host_.ScaleUnits(30),
             host_.ScaleUnits(110), host_.ScaleUnits(26), TRUE);
  MoveWindow(Splitter1.Handle(), list, 0, splitter, page.bottom, TRUE);
  MoveWindow(PreviewImg.Handle(), list + splitter, 0,
             std::max(0, static_cast<int>(page.right) - list - splitter), page.bottom, TRUE);
}

void SnapsPage::AllSheetResize() {
  LayoutAllSheet();
  LoadTim.Restart();
}

void SnapsPage::PreviewListClick() {
  LoadTim.Restart();
  const int item = PreviewList.ItemIndex();
  if (item < 0) return;
  CopyFileNameToClipboard(host_, SnapPath(item));
}

void SnapsPage::PreviewListDblClick() {
  const int item = PreviewList.ItemIndex();
  if (item >= 0) ShowActualSize(host_, SnapPath(item));
}

void SnapsPage::PreviewImgDblClick() {
  const int item = PreviewList.ItemIndex();
  if (item >= 0 && item < PreviewList.Count()) ShowActualSize(host_, SnapPath(item));
}

void SnapsPage::PreviewListKeyDown(WORD& key) {
  if (key != VK_DELETE) return;
  key = 0;
  DeleteSelectedSnaps();
}

void SnapsPage::DeleteSelectedSnaps() {
  const std::vector<int> selected = PreviewList.SelectedIndices();
  if (selected.empty()) return;
  std::vector<std::string> paths;
  for (int item : selected) paths.push_back(SnapPath(item));
  const SnapDeleteOutcome outcome =
      DeleteSnaps(host_.Owner(), paths, [this](const std::string& question, bool forGood) {
        const UINT flags = MB_YESNO | (forGood ? MB_ICONWARNING | MB_DEFBUTTON2 : MB_ICONQUESTION);
        return vcl::Application().ShowMessageBox(question, flags, host_.Owner()) == IDYES;
      });
  SnapListCurrent = false;
  AllSheetShow();
  previewDecode_.Cancel();
  PreviewImg.Clear();
  LoadTim.Restart();
  host_.SetStatus(SnapDeleteOutcomeText(outcome));
}

// The dialog first; then the files are read and the map written in the background, the button
// disabled until the command has ended.
void SnapsPage::SaveMapButtonClick() {
  if (snapMap_.Running()) return;
  std::vector<std::string> names;
  for (int item = 0; item < PreviewList.Count(); ++item) names.push_back(PreviewList.Item(item));
  const std::string reading =
      snapMap_.Start({host_.Owner(), settings_.SnapFolder(), settings_.PrefixEdit.Text(), std::move(names),
                      FsPosition ? &FsPosition->Airports() : nullptr, settings_.FsimLatLonCheck.Checked()});
  if (!snapMap_.Running()) return;              // cancelled in the dialog: SnapMapEnded has been told
  EnableWindow(SaveMapButton.Handle(), FALSE);  // once started: SnapMapEnded enables it again
  host_.SetStatus(reading);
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
  if (item < 0 || item >= PreviewList.Count()) return;
  ShowPreview(SnapPath(item));
}

// The file at the largest of the scales 1, 1/2, 1/4... at which it fits the preview area; an
// empty area when the file has gone.
void SnapsPage::ShowPreview(const std::string& path) {
  if (!FileExists(path)) {
    PreviewImg.Clear();
    return;
  }
  RECT area;
  GetClientRect(PreviewImg.Handle(), &area);
  previewDecode_.Start(PreviewDecode(path, area.right, area.bottom));
}

// The decode's notice: the picture, or, for a file that cannot be read, its reason raised as any
// event's (the previous preview stays).
void SnapsPage::PreviewDecoded() {
  vcl::TBitmap preview;
  if (previewDecode_.Take(preview)) PreviewImg.SwapPicture(preview);
}
