#include "forms/LastSnapPage.h"

#include <algorithm>

#include "GlimpsoVersion.h"
#include "vcl/Dpi.h"

namespace {

const char kContactLine[] = "Questions or suggestions? Send them by mail to the maker of Glimpso.";

}  // namespace

LastSnapPage::LastSnapPage(vcl::TTabSheet& sheet, const PageHost& host) : MainSheet(sheet), host_(host) {
  IntroMemo.SetLines({
      "Welcome to Glimpso, version June 18, 2007",
      "",
      "Glimpso enables you to make screenshots easily.",
      "",
      "To make a screenshot, press 'PrtSc' (the PrintScreen key).",
      "The screenshot will be saved automatically in a JPG file.",
      "",
      "On the 'All snaps' page you will see an overview of ",
      "all the screenshots in the folder you chose for storing your",
      "screenshots.  This will default to the folder where you",
      "placed this program in. ",
      "",
      "If you close Glimpso, it will put itself in the tray.",
      "Use the 'Unload Glimpso' button or popup menu item",
      "to remove it from memory.",
      "",
      "This is Glimpso " GLIMPSO_VERSION "; its home page is named in the README that came with it.",
      "",
      "Questions, ideas or suggestions are welcome:",
      "send them by mail to the maker of Glimpso, and tell",
      "what you would like Glimpso to do better.",
  });
  NameLab.SetVisible(false);
  SnippingLab.SetVisible(false);
  Img.SetHint("Last taken screenshot, click to enlarge");

  MainSheet.OnShow = [this] { MainSheetShow(); };
  Img.OnClick = [this] { ImgClick(); };
  Img.OnDblClick = [this] { ImgDblClick(); };
}

void LastSnapPage::ShowCapture(const std::string& fileName, vcl::TBitmap& thumbnail) {
  LastSavedFile = fileName;
  IntroMemo.SetVisible(false);
  NameLab.SetVisible(true);
  Img.SwapPicture(thumbnail);
  NameLab.SetText("Last saved: " + fileName);
}

void LastSnapPage::ShowCaptureToolNotice() {
  SnippingLab.SetText(
      "PrintScreen opens the Windows capture tool, so Glimpso sees only what that tool copies: switch "
      "it off in Settings, Accessibility, Keyboard (\"Use the Print screen key to open screen capture\").");
  SnippingLab.SetVisible(true);
}

// The welcome text fills the page above the notice, which keeps its placed height, margins and
// gap above it.
void LastSnapPage::Layout(int dpi) {
  RECT page;
  GetClientRect(MainSheet.Handle(), &page);
  const vcl::Placement& notice = SnippingLab.Placed();
  const int margin = vcl::ScaleToDpi(notice.left, dpi);
  const int gap = vcl::ScaleToDpi(notice.top - IntroMemo.Placed().height, dpi);
  const int noticeHeight = vcl::ScaleToDpi(notice.height, dpi);
  const int noticeRow = SnippingLab.Visible() ? gap + noticeHeight : 0;
  MoveWindow(IntroMemo.Handle(), 0, 0, page.right, std::max(0, static_cast<int>(page.bottom) - noticeRow),
             TRUE);
  MoveWindow(SnippingLab.Handle(), margin, page.bottom - noticeHeight,
             std::max(0, static_cast<int>(page.right) - 2 * margin), noticeHeight, TRUE);
}

void LastSnapPage::MainSheetShow() {
  host_.SetStatus(kContactLine);
}

void LastSnapPage::ImgClick() {
  if (!LastSavedFile.empty()) CopyFileNameToClipboard(host_, LastSavedFile);
}

void LastSnapPage::ImgDblClick() {
  if (!LastSavedFile.empty()) ShowActualSize(host_, LastSavedFile);
}
