#include "capture/SnapFileName.h"

#include <cstdio>

namespace {
const char* const kMonthNames[12] = {"jan", "feb", "mar", "apr", "may", "jun",
                                     "jul", "aug", "sep", "oct", "nov", "dec"};
}

std::string DateText(int year, int month, int day) {
  const char* monthName = month >= 1 && month <= 12 ? kMonthNames[month - 1] : "???";
  char text[48];
  std::snprintf(text, sizeof text, "%d-%s-%d", year, monthName, day);
  return text;
}

std::string SnapFileName(const std::string& folder, const std::string& prefix, const std::string& date,
                         int number) {
  char numberText[24];
  std::snprintf(numberText, sizeof numberText, "-%03d.jpg", number);
  std::string name = folder;
  if (name.empty() || name.back() != '\\') name += '\\';
  return name + prefix + "-" + date + numberText;
}

std::string SnapNumbering::NextFreeName(const std::string& folder, const std::string& prefix,
                                        const DateSource& date, const ExistsCheck& exists) {
  for (;;) {
    std::string name = SnapFileName(folder, prefix, date(), next_++);
    if (!exists(name)) return name;
  }
}
