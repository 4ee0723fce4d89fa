#include "forms/ScreenGlimpsoForm.h"

#include <windows.h>

#include <mmsystem.h>

#include <optional>
#include <utility>

#include "background/BackgroundWorks.h"
#include "base/Exception.h"
#include "capture/CaptureChecks.h"
#include "capture/CaptureExif.h"
#include "capture/Monitors.h"
#include "capture/ScreenGrab.h"
#include "capture/SessionEndSave.h"
#include "util/Folders.h"
#include "util/RecoveryFolder.h"
#include "vcl/Application.h"
#include "vcl/BitmapGdi.h"
#include "vcl/Clipboard.h"
#include "vcl/Guarded.h"

TScreenGlimpso* ScreenGlimpso = nullptr;

namespace {

// Sets a flag for the lifetime of the scope.
class FlagScope {
 public:
  explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = false; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
};

void PlaySoundResource(const wchar_t* name) {
  PlaySoundW(name, GetModuleHandleW(nullptr), SND_RESOURCE | SND_ASYNC);
}

// Posted to itself for every clipboard notice: the capture's slow work runs from here, after
// the notice has gone on along the chain.
constexpr UINT WM_GLIMPSO_CAPTURE = WM_APP + 1;

// How long a clipboard notice waits for the next viewer in the chain.
constexpr UINT kPassOnTimeoutMs = 1000;

}  // namespace

TScreenGlimpso::TScreenGlimpso(CaptureHost& host, PositionSource& position)
    : vcl::TForm({.className = "TScreenGlimpso",
                  .caption = "ScreenGlimpso",
                  .clientWidth = 320,
                  .clientHeight = 40}),
      host_(host),
      position_(position) {
  // Joining the chain brings a notice for whatever is on the clipboard already: that is no
  // new screenshot.
  lastClipboardChange_ = GetClipboardSequenceNumber();
  NextViewer = SetClipboardViewer(Handle());
}

TScreenGlimpso::~TScreenGlimpso() {
  ChangeClipboardChain(Handle(), NextViewer);
  if (ScreenGlimpso == this) ScreenGlimpso = nullptr;
}

void TScreenGlimpso::PassOn(UINT msg, WPARAM wParam, LPARAM lParam) {
  // A next viewer that hangs, or takes its time, must not freeze this program: it gets a
  // second, and none at all once Windows counts it as hung.
  if (NextViewer)
    SendMessageTimeoutW(NextViewer, msg, wParam, lParam, SMTO_ABORTIFHUNG, kPassOnTimeoutMs, nullptr);
}

LRESULT TScreenGlimpso::WndProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_DRAWCLIPBOARD:
      // The chain is never held up by a capture: the next viewer hears of the change first.
      PassOn(WM_DRAWCLIPBOARD, 0, 0);
      PostMessageW(Handle(), WM_GLIMPSO_CAPTURE, 0, 0);
      break;
    case WM_GLIMPSO_CAPTURE:
      TakeClipboardBitmap();
      SavePendingCaptures();
      break;
    case WM_CHANGECBCHAIN:
      if (reinterpret_cast<HWND>(wParam) == NextViewer)
        NextViewer = reinterpret_cast<HWND>(lParam);
      else
        PassOn(msg, wParam, lParam);
      break;
  }
  return vcl::TForm::WndProc(msg, wParam, lParam);
}

void TScreenGlimpso::TakeClipboardBitmap() {
  // Under Wine a further notice can arrive while the clipboard is being read; the bitmap being
  // read then is already the newest, and a nested reader would close the clipboard under the
  // outer one.
  if (readingClipboard_ || !IsClipboardFormatAvailable(CF_BITMAP)) return;
  // Several notices may come for one change (Wine sends one nested in the read): one picture,
  // and a picture that cannot be had is reported once.
  const DWORD notified = GetClipboardSequenceNumber();
  if (notified != 0 && notified == lastClipboardChange_) return;

  // The clipboard is held only while its bitmap is copied, so that other programs can use it
  // while the capture is written.
  std::string missed;
  bool noRoom = false;
  std::optional<TakenPicture> taken;
  {
    FlagScope reading(readingClipboard_);
    vcl::TClipboardLock clipboard(Handle());
    if (!clipboard.IsOpen()) {
      lastClipboardChange_ = notified;
      missed = "another program kept the clipboard open.";
    } else {
      // The change count of the bitmap taken is read with the clipboard open: a picture put
      // while the opening was retried is the one taken now, and its own notice finds it taken.
      const DWORD change = GetClipboardSequenceNumber();
      if (change != 0 && change == lastClipboardChange_) return;
      lastClipboardChange_ = change;
      const auto bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
      BITMAP size{};
      if (!bitmap) {
        missed = "the program that offered the picture did not hand it over.";
      } else if (!vcl::IsBitmap(bitmap) || !GetObjectW(bitmap, sizeof size, &size)) {
        // Wine's handle for a DIB section put by another process, for one.
        missed = "the picture on the clipboard is no bitmap Glimpso can read.";
      } else if (const std::string tooLarge = CaptureCopyFault(size.bmWidth, size.bmHeight);
                 !tooLarge.empty()) {
        missed = tooLarge;  // judged from the bitmap's header: not a pixel copied
      } else if (!pending_.HasRoomFor(CaptureBytes(size.bmWidth, size.bmHeight))) {
        pending_.CountMissed();  // not even copied
        noRoom = true;
      } else {
        try {
          taken = TakenPicture{vcl::CopyBitmapPixels(bitmap), {CaptureMomentNow(), {}}};
        } catch (const vcl::Exception& error) {
          missed = error.what();
        }
      }
    }
  }
  if (taken) {
    // Where the aircraft is at the moment of taking, asked with the clipboard free again: the
    // picture may wait long for its turn, and its file tells this moment.
    const CaptureSettings settings = host_.CurrentCaptureSettings();
    if (settings.simulatorLine)
      taken->taken.position = position_.GetPositionStamp(settings.latLon, settings.simulator);
    noRoom = !pending_.Push(std::move(*taken));
  }
  if (!missed.empty()) host_.ReportMissedCapture(missed);
  if (noRoom) ReportMissedWhileWaiting();
}

void TScreenGlimpso::CaptureScreen() {
  const CaptureSettings settings = host_.CurrentCaptureSettings();
  const Monitors::Rect area = Monitors::ScreenRectOfItem(settings.monitorIndex);
  if (pending_.Saving() &&
      !pending_.HasRoomFor(CaptureBytes(static_cast<int>(area.Width()), static_cast<int>(area.Height())))) {
    pending_.CountMissed();
    ReportMissedWhileWaiting();
    return;
  }
  std::optional<TakenPicture> taken;
  try {
    taken = TakenPicture{GrabScreen(RECT{area.left, area.top, area.right, area.bottom}),
                         {CaptureMomentNow(), {}},
                         settings.monitorIndex != 0};
  } catch (const vcl::Exception& error) {
    host_.ReportMissedCapture(error.what());
    return;
  }
  if (settings.simulatorLine)
    taken->taken.position = position_.GetPositionStamp(settings.latLon, settings.simulator);
  if (!pending_.Push(std::move(*taken))) {
    ReportMissedWhileWaiting();
    return;
  }
  SavePendingCaptures();
}

void TScreenGlimpso::ReportMissedWhileWaiting() {
  const int missed = pending_.Missed();
  host_.ReportMissedCapture(std::to_string(missed) + (missed == 1 ? " picture" : " pictures") +
                            " came while earlier ones waited for an answer; at most " +
                            std::to_string(CaptureQueue::kMostPictures) + " (or 1 GB) wait.");
}

void TScreenGlimpso::SavePendingCaptures() {
  // One capture at a time: a bitmap that arrives while one is running (during the folder
  // question, say) waits its turn here and is saved once, as its own picture.
  // The preview's and the viewer's decodes leave the cores to the capture, and start again after.
  std::optional<DecodePause> decodesPaused;
  if (!pending_.Empty() && !pending_.Saving()) decodesPaused.emplace();
  pending_.SaveAll([this](TakenPicture& taken) { vcl::Guarded([&] { Capture(taken); }); });
}

void TScreenGlimpso::Capture(TakenPicture& taken) {
  CaptureSettings settings = host_.CurrentCaptureSettings();
  if (taken.ofOneMonitor) settings.monitorIndex = 0;
  if (sessionEnding_) return;  // its picture went with the others at the session's end
  if (settings.sounds) PlaySoundResource(L"SHUTTER");
  if (!host_.EnsureFolderExists() || sessionEnding_) return;

  const auto showMessage = [](const std::string& text) { vcl::Application().ShowMessageBox(text, MB_OK); };
  if (!taken.prepared) taken.prepared = pipeline_.Prepare(taken.picture, settings, taken.taken, showMessage);
  const std::string saved = pipeline_.WriteSnapFile(taken.picture, settings, *taken.prepared);
  host_.SnapSaved(saved, pipeline_.Thumbnail(), settings.simulatorLine ? taken.taken.position.line : "");
  if (settings.sounds) PlaySoundResource(L"TRANSPORT");
}

void TScreenGlimpso::SaveUnsavedForTheSessionsEnd() {
  sessionEnding_ = true;
  std::vector<TakenPicture> unsaved = pending_.TakeUnsaved();
  if (unsaved.empty()) return;
  CaptureSettings settings = host_.CurrentCaptureSettings();
  settings.sounds = false;
  const SessionEndFolders folders{settings.folder, DirectoryExists(settings.folder), RecoveryFolder()};
  const auto noMessage = [](const std::string&) {};
  // Windows may end the process any moment after WM_ENDSESSION returns, and one that takes more
  // than 5 s over it is ended anyway when it has no visible window (Glimpso in the tray); the
  // question before it is no place for slow work, since the session may yet go on. So, here:
  // first the record that all of them are unsaved (one registry value, cheap), then each
  // picture, oldest first, settled in the folder or the recovery folder before the next is
  // begun, the record lowered after each. An end that comes midway leaves the earlier pictures
  // saved and the rest counted for the next start to tell. A picture is cropped and drawn once;
  // a second folder only writes it again.
  std::vector<bool> refused(unsaved.size(), false);
  const int lostBefore = LostAtTheSessionsEnd();
  SaveAtTheSessionsEnd(
      unsaved.size(), folders,
      [&](std::size_t i, const std::string& folder) {
        TakenPicture& taken = unsaved[i];
        CaptureSettings into = settings;
        if (taken.ofOneMonitor) into.monitorIndex = 0;
        into.folder = folder;
        try {
          if (refused[i]) return false;  // no folder can take it
          if (!taken.prepared) {
            refused[i] = true;  // unless Prepare returns
            taken.prepared = pipeline_.Prepare(taken.picture, into, taken.taken, noMessage);
            refused[i] = false;
          }
          ForceDirectories(folder);
          pipeline_.WriteSnapFile(taken.picture, into, *taken.prepared);
          return true;
        } catch (const std::exception&) {
          return false;  // no one is left to read an error box
        }
      },
      [&](int stillUnsaved) { RecordLostAtTheSessionsEnd(lostBefore + stillUnsaved); });
}
