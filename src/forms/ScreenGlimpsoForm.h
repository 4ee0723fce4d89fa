#pragma once

#include <string>

#include "capture/CapturePipeline.h"
#include "capture/CaptureQueue.h"
#include "forms/CaptureHost.h"
#include "forms/PositionSource.h"
#include "vcl/Control.h"
#include "vcl/Form.h"

// The hidden member of the clipboard viewer chain: every bitmap put on the clipboard becomes a
// numbered JPEG file in the folder of the host's settings, with where the aircraft is as the
// position source tells. Both outlive this window.
class TScreenGlimpso : public vcl::TForm {
 public:
  TScreenGlimpso(CaptureHost& host, PositionSource& position);
  ~TScreenGlimpso() override;

  // A picture of the chosen monitor straight from the screen, saved like a clipboard picture
  // (after those waiting); the clipboard is not touched.
  void CaptureScreen();

  // Pictures taken but not saved yet: behind a question, or the one it is asked for.
  int UnsavedPictures() const { return pending_.Unsaved(); }
  // The session ends with no one left to ask: what waits goes into the folder when it exists,
  // else (or when the folder refuses it) into the recovery folder; what neither takes is
  // counted for the next start to tell. Captures end with it.
  void SaveUnsavedForTheSessionsEnd();

 protected:
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  // Copies a new bitmap off the clipboard into the pending captures, with the moment and the
  // aircraft's position of its taking.
  void TakeClipboardBitmap();
  void SavePendingCaptures();
  // Tells the user how many pictures were not kept while earlier ones waited.
  void ReportMissedWhileWaiting();
  void Capture(TakenPicture& taken);

  void PassOn(UINT msg, WPARAM wParam, LPARAM lParam);

  CaptureHost& host_;
  PositionSource& position_;
  // The next window in the clipboard viewer chain.
  HWND NextViewer = nullptr;
  bool readingClipboard_ = false;
  bool sessionEnding_ = false;
  // The clipboard's change count of the latest bitmap taken (or of the clipboard when the
  // form joined the chain).
  DWORD lastClipboardChange_ = 0;
  CaptureQueue pending_;
  CapturePipeline pipeline_;
  vcl::TLabel Label1{{Handle(), 8, 8, 300, 20}, "This form will normally be not visible"};
};

extern TScreenGlimpso* ScreenGlimpso;
