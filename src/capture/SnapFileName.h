#pragma once

#include <functional>
#include <string>

// Names of screenshot files: <folder>\<prefix>-<year>-<mon>-<day>-<NNN>.jpg

// "2007-jun-18": year, month as "jan".."dec", day without leading zero.
std::string DateText(int year, int month, int day);

// The folder gets a backslash unless it ends in one; the number has at least three digits.
std::string SnapFileName(const std::string& folder, const std::string& prefix, const std::string& date,
                         int number);

// The run's file counter. Every candidate name takes the next number, free or not, and the
// count is never reset: not when the date, the folder or the prefix changes.
class SnapNumbering {
 public:
  using ExistsCheck = std::function<bool(const std::string& name)>;
  using DateSource = std::function<std::string()>;

  // The first candidate for which exists is false; the date is read anew for each candidate.
  std::string NextFreeName(const std::string& folder, const std::string& prefix, const DateSource& date,
                           const ExistsCheck& exists);
  int NextNumber() const { return next_; }

 private:
  int next_ = 1;
};
