#pragma once

#include <functional>
#include <string>

#include "capture/ControllerButton.h"
#include "capture/HotKeyText.h"
#include "components/CaptureHotKey.h"
#include "components/ControllerInput.h"
#include "forms/PageHost.h"
#include "forms/SettingsPage.h"
#include "settings/Settings.h"
#include "vcl/Timer.h"

// The capture key and the capture button: the two settings (CaptureKey, CaptureButton), their
// controls on the "Settings" page, the key registered with the system and the controllers read.
// Either takes a capture straight from the screen (OnCapture) whichever program has the focus.
class CaptureTriggers {
 public:
  CaptureTriggers(SettingsPage& page, const PageHost& host);

  // Takes the stored capture key and button into use, and says what stands in the way.
  void ShowSettings(const Settings& settings);
  // Puts the key and the button as they stand into the settings to be stored.
  void TakeSettings(Settings& settings) const;

  // What stands in the way of the capture key, for the status bar and the tray tip ("The
  // capture key Ctrl+Shift+F12 is taken by another program; choose another on Settings"), or
  // nothing.
  const std::string& Problem() const { return problem_; }

  vcl::TNotifyEvent OnCapture;
  vcl::TNotifyEvent OnProblemChange;

 private:
  // Registers the key and says at once what came of it.
  void UseKey(const HotKeys::HotKey& key);
  void SetProblem(const std::string& text);
  void ShowKey();
  void ShowButton();
  void UseButton(const Controllers::ButtonChoice& button);

  void CaptureKeyEditChange();
  void CaptureKeyEditExit();
  void LearnButtonClick();
  void NoButtonButtonClick();
  void ControllerPress(const Controllers::ButtonChoice& press);
  void LearnTimeout();

  SettingsPage& page_;
  PageHost host_;
  TCaptureHotKey hotKey_;
  TControllerInput controllers_;
  vcl::TTimer learnTimer_{5000};
  // The stored text of the key as it was read, written back unchanged until another key is
  // chosen: a value that names no key is kept for the user to see in the registry.
  std::string keyText_;
  Controllers::ButtonChoice button_;
  std::string buttonText_;
  bool learning_ = false;
  std::string problem_;
};
