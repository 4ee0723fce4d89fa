#pragma once

#include <string>

// Names of screenshot files: <folder>\<prefix>-<year>-<mon>-<day>-<NNN>.jpg

// "2007-jun-18": year, month as "jan".."dec", day without leading zero.
std::string DateText(int year, int month, int day);

// The folder gets a backslash unless it ends in one; the number has at least three digits.
std::string SnapFileName(const std::string& folder, const std::string& prefix, const std::string& date,
                         int number);
