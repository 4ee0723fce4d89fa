#pragma once

// The settings in the registry (HKEY_CURRENT_USER\Software\Glimpso), through the rows of
// SettingsTable.h.

#include <string>

#include "settings/Settings.h"

// The folder of the program file, with its trailing backslash.
std::string ProgramFolder();

// The stored settings; each value that is missing or unreadable gives its default.
Settings LoadStoredSettings();
// Writes every setting that is written; a failed write is silent.
void StoreSettings(const Settings& settings);
