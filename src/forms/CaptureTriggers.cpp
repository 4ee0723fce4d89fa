/*
 * Ties the capture key and the controller button to one event, OnCapture, and keeps both in step
 * with their controls and stored texts. A new key goes through UseKey, which registers it, shows
 * it and reports a conflict; a new button goes through UseButton, which starts the controller
 * reading when needed. While learning_ is set, the next controller press is taken as the new
 * button instead of being compared with the current one.
 */
#include "forms/CaptureTriggers.h"

#include <windows.h>

CaptureTriggers::CaptureTriggers(SettingsPage& page, const PageHost& host) : page_(page), host_(host) {
  hotKey_.OnPress = [this] {
    if (OnCapture) OnCapture();
  };
  controllers_.OnPress = [this](const Controllers::ButtonChoice& press) { ControllerPress(press); };
  page_.CaptureKeyEdit.OnChange = [this] { CaptureKeyEditChange(); };
  page_.CaptureKeyEdit.OnExit = [this] { CaptureKeyEditExit(); };
  page_.LearnButton.OnClick = [this] { LearnButtonClick(); };
  page_.NoButtonButton.OnClick = [this] { NoButtonButtonClick(); };
  learnTimer_.OnTimer = [this] { LearnTimeout(); };
}

void CaptureTriggers::ShowSettings(const Settings& settings) {
  keyText_ = settings.captureKey;
  const std::optional<HotKeys::HotKey> key = HotKeys::ParseHotKey(keyText_);
  if (key) {
    UseKey(*key);
  } else {
    UseKey({});
    // Must follow UseKey, which sets the problem from its own result and would wipe this message.
    SetProblem("The capture key \"" + keyText_ +
               "\" in the settings names no key; choose another on Settings");
  }
  buttonText_ = settings.captureButton;
  const std::optional<Controllers::ButtonChoice> button = Controllers::ParseCaptureButton(buttonText_);
  UseButton(button.value_or(Controllers::ButtonChoice{}));
  if (!button)
    host_.SetStatus("The capture button \"" + buttonText_ +
                    "\" in the settings names no button; choose another on Settings");
}

void CaptureTriggers::TakeSettings(Settings& settings) const {
  settings.captureKey = keyText_;
  settings.captureButton = buttonText_;
}

void CaptureTriggers::UseKey(const HotKeys::HotKey& key) {
  const TCaptureHotKey::State state = hotKey_.Set(key);
  ShowKey();
  SetProblem(state == TCaptureHotKey::State::Taken ? HotKeys::CaptureKeyTakenText(key) : "");
}

// The status bar is told of a problem each time, even the same one again; OnProblemChange fires
// only when the text differs, including when it becomes empty.
void CaptureTriggers::SetProblem(const std::string& text) {
  const bool changed = text != problem_;
  problem_ = text;
  if (!text.empty()) host_.SetStatus(text);
  if (changed && OnProblemChange) OnProblemChange();
}

void CaptureTriggers::ShowKey() {
  page_.CaptureKeyEdit.SetValue(HotKeys::ControlValueOf(hotKey_.Key()));
}

void CaptureTriggers::CaptureKeyEditChange() {
  const HotKeys::HotKey chosen = HotKeys::FromControlValue(page_.CaptureKeyEdit.Value());
  // Modifiers alone are a combination still being pressed; they are judged when the focus leaves.
  if (chosen.None() && chosen.modifiers != 0) return;
  if (HotKeys::TakesATypingKey(chosen)) {
    MessageBeep(0);  // it would take that key from every program: the key stays as it was
    ShowKey();
    return;
  }
  // A key that was taken is tried again when chosen again, since the other program may have
  // released it.
  if (chosen == hotKey_.Key() && hotKey_.Current() != TCaptureHotKey::State::Taken) return;
  keyText_ = HotKeys::HotKeyText(chosen);
  UseKey(chosen);
}

void CaptureTriggers::CaptureKeyEditExit() {
  const HotKeys::HotKey chosen = HotKeys::FromControlValue(page_.CaptureKeyEdit.Value());
  if (chosen.None() && chosen.modifiers != 0) {
    MessageBeep(0);  // names no key: the key stays as it was
    ShowKey();
  }
}

void CaptureTriggers::ShowButton() {
  page_.CaptureButtonEdit.SetText(button_.None() ? "None" : buttonText_);
}

void CaptureTriggers::UseButton(const Controllers::ButtonChoice& button) {
  button_ = button;
  // Controllers are read only once a button is set or learned; going back to none does not stop
  // the reading.
  if (!button.None()) controllers_.Start();
  ShowButton();
}

void CaptureTriggers::LearnButtonClick() {
  if (!controllers_.Start()) {
    host_.SetStatus("Game controllers cannot be read on this computer");
    return;
  }
  learning_ = true;
  // Off and on again restarts the count, so a second click while learning gets the full five
  // seconds.
  learnTimer_.SetEnabled(false);
  learnTimer_.SetEnabled(true);
  page_.CaptureButtonEdit.SetText("Press a button on a game controller...");
  host_.SetStatus("Press the button on a joystick or gamepad that is to take captures (5 seconds)");
}

void CaptureTriggers::NoButtonButtonClick() {
  buttonText_.clear();
  UseButton({});
}

void CaptureTriggers::ControllerPress(const Controllers::ButtonChoice& press) {
  // The press that is learned only chooses the button; it returns before the comparison below, so
  // it takes no capture.
  if (learning_) {
    learning_ = false;
    learnTimer_.SetEnabled(false);
    // Set before UseButton, because ShowButton displays this text.
    buttonText_ = Controllers::CaptureButtonText(press);
    UseButton(press);
    host_.SetStatus("Capture button: " + buttonText_);
    return;
  }
  if (!button_.None() && press == button_ && OnCapture) OnCapture();
}

void CaptureTriggers::LearnTimeout() {
  learnTimer_.SetEnabled(false);
  // A tick that comes after a press has ended the learning must not report that none was pressed.
  if (!learning_) return;
  learning_ = false;
  // Replaces the prompt with the button still in use, as button_ and buttonText_ were not touched
  // while learning.
  ShowButton();
  host_.SetStatus("No controller button was pressed; the capture button stays as it was");
}
