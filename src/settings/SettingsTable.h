#pragma once

// The settings as the registry keeps them: one row per string value, naming the value, the
// member of Settings it holds and how the member becomes text and back. Loading and saving are
// made from the rows alone, so a new setting is a member of Settings and a row in
// SettingsTable.cpp (and its control on the "Settings" page).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/Settings.h"

struct SettingRow {
  std::string name;  // the registry value's name
  // The member's text as stored.
  std::function<std::string(const Settings&)> format;
  // Takes a stored text into the member; a text that does not decode leaves the member alone.
  std::function<void(Settings&, std::string_view)> parse;
  bool written = true;  // false: only ever read (set by hand, for a rare set-up)
};

// In the order the values are written.
const std::vector<SettingRow>& SettingsTable();

// Any store of named texts: the registry in the program, a map in a test.
// read gives the stored text, or defaultText when there is none.
using ReadSetting = std::function<std::string(const std::string& name, const std::string& defaultText)>;
using WriteSetting = std::function<void(const std::string& name, const std::string& text)>;

// Each value read with its default's text as the fallback; a missing value, or one that does
// not decode, keeps the member's default.
Settings LoadSettings(const Settings& defaults, const ReadSetting& read);
// Every row that is written, in the table's order.
void SaveSettings(const Settings& settings, const WriteSetting& write);
