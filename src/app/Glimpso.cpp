// Glimpso: a resident screenshot tool. Every bitmap put on the clipboard becomes a JPEG file.

#include <windows.h>

#include <commctrl.h>

#include <optional>

#include "app/ActivateExistingRunningInstance.h"
#include "app/AppUserModelId.h"
#include "app/InstanceMutex.h"
#include "background/WorkerPool.h"
#include "forms/FsPositionForm.h"
#include "forms/ImgViewerForm.h"
#include "forms/MainForm.h"
#include "forms/ScreenGlimpsoForm.h"
#include "util/FileReplacing.h"
#include "vcl/Application.h"
#include "vcl/Guarded.h"
#include "vcl/OleApartment.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  SetAppUserModelId();
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_TAB_CLASSES | ICC_BAR_CLASSES};
  InitCommonControlsEx(&controls);
  vcl::TApplication& application = vcl::Application();
  const InstanceMutex instanceMutex;
  std::optional<vcl::OleApartment> ole;  // for the whole run, the forms' end included
  vcl::Guarded([&] {
    application.SetTitle("Glimpso");
    ole.emplace();
    application.CreateForm(Main, TMain::InstanceGuard([&](HWND ownWindow, const std::string& className,
                                                          const std::string& titlePrefix) {
                             return ActivateExistingRunningInstance(ownWindow, className, titlePrefix,
                                                                    instanceMutex.HeldElsewhere());
                           }));
    // An instance that found another one running quits here: it writes no settings, and it
    // joins no clipboard chain, so the running instance and the chain stay as they were.
    if (!Main->AnotherInstanceRunning()) {
      RemoveLeftTemporaryFile();  // of a map whose writing the last session's end cut short
      application.CreateForm(FsPosition);
      application.CreateForm(ImgViewer);
      // The windows meet here, each given what it needs of the others.
      Main->UseAirports(FsPosition->Airports());
      FsPosition->UseSettingsOf(*Main);
      Main->UseViewer(*ImgViewer);
      application.CreateForm(ScreenGlimpso, *Main, *FsPosition);
      Main->UseCaptures(ScreenGlimpso);
      Main->OnCaptureRequest = [] {
        if (ScreenGlimpso) ScreenGlimpso->CaptureScreen();
      };
      application.Run();
      Main->UseCaptures(nullptr);  // the clipboard window goes first
    }
  });
  vcl::Guarded([&] { application.DestroyForms(); });
  EndCodingWorkers();  // joined here, while the C runtime is whole
  return 0;
}
