#pragma once

// Glimpso.exe as the end-to-end tests drive it: its settings in the registry, its start with
// something harmless on the clipboard, its main window and controls, and its unload.

#include <windows.h>

#include <map>
#include <optional>
#include <string>

#include "e2e/support/PeerProcess.h"

namespace e2e {

// HKEY_CURRENT_USER\Software\Glimpso, as the program reads it at start and writes it at exit.
namespace GlimpsoRegistry {
void Clear();
void Set(const std::string& name, const std::string& value);
void SetDword(const std::string& name, DWORD value);
// The value's text when it is a REG_SZ; nothing when missing or of another type.
std::optional<std::string> Get(const std::string& name);
}  // namespace GlimpsoRegistry

// Settings for a quiet test run: the given folder, no sounds, no simulator (and, once a test
// switches the simulator line on, no track recorded unless it sets TrackCheck).
void PresetQuietSettings(const std::string& folder, const std::string& prefix = "Test");

// Today's date in UTC as the file names carry it ("2026-dec-16").
std::string UtcDate();

class GlimpsoProcess {
 public:
  enum class StartClipboard { Text, AsItIs };
  // Puts text on the clipboard (so the notice on joining the chain starts no capture), unless
  // told to leave it as it is, starts the program and waits for its main window.
  explicit GlimpsoProcess(StartClipboard clipboard = StartClipboard::Text);
  // Takes over a start made elsewhere and waits for its main window.
  explicit GlimpsoProcess(PeerProcess started);
  ~GlimpsoProcess();
  GlimpsoProcess(const GlimpsoProcess&) = delete;
  GlimpsoProcess& operator=(const GlimpsoProcess&) = delete;

  HWND MainWindow() const { return main_; }
  PeerProcess& Process() { return process_; }
  // A control of the main window found by its class and its text's beginning.
  HWND Control(const std::string& windowClass, const std::string& textPrefix) const;
  // The text of the "Last saved:" label.
  std::string LastSavedText() const;
  // The text of the status bar.
  std::string StatusText() const;
  // Clicks "Unload Glimpso" and returns the exit code.
  DWORD Unload();
  // Alt+F4 on the main window and returns the exit code.
  DWORD AltF4();

 private:
  DWORD WaitForExit();
  void WaitForMainWindow();
  PeerProcess process_;
  HWND main_ = nullptr;
};

}  // namespace e2e
