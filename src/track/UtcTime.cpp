/*
 * Converts between seconds since 1970 and calendar text, by way of a day count in both directions.
 * Writing goes through UtcDayOf and CivilFromDays, reading through CivilUtcSeconds and
 * DaysFromCivil. The range checks stand in CivilUtcSeconds; DaysFromCivil has none and relies on a
 * real date.
 */
#include "track/UtcTime.h"

#include <cstdio>

namespace {

bool LeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && LeapYear(year) ? 29 : kDays[month - 1];
}

std::int64_t SecondsOfDay(std::int64_t utcSeconds) {
  // UtcDayOf rounds down, so the result is 0 to 86399 before 1970 as well.
  return utcSeconds - UtcDayOf(utcSeconds) * 86400;
}

}  // namespace

int DecimalField(std::string_view text) {
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  // The -1 lies outside every range in CivilUtcSeconds, so ParseIsoUtcText needs no test of its
  // own for bad digits.
  return text.empty() ? -1 : value;
}

std::optional<std::int64_t> CivilUtcSeconds(int year, int month, int day, int hour, int minute, int second) {
  // The month is tested before DaysInMonth uses it as an index, so the order of these conditions
  // matters.
  if (year < 1970 || year > 2199 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
      hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
    return std::nullopt;
  return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 + hour * 3600 +
         minute * 60 + second;
}

std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day) {
  // Years are counted from March, which puts the leap day at the very end; January and February
  // belong to the year before.
  year -= month <= 2;
  const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
  const auto yearOfEra = static_cast<unsigned>(year - era * 400);
  // Days since 1 March. For 2 January the month counts as 10: (153 * 10 + 2) / 5 = 306, plus 2 -
  // 1, gives 307.
  const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 400 years have 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01. 2027-01-02
  // gives 5 * 146097 + 9803 - 719468 = 20820.
  return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

CivilDate CivilFromDays(std::int64_t days) {
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const auto dayOfEra = static_cast<unsigned>(days - era * 146097);
  // Takes the leap days out before dividing by 365. The last day of an era, 146096, gives (146096
  // - 100 + 4 - 1) / 365 = 399, where a plain division would give 400.
  const unsigned yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const unsigned dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Months from March as 0, undoing the formula in DaysFromCivil: day 307 gives 1537 / 153 = 10,
  // which is January, and 307 - 306 + 1 = 2.
  const unsigned mp = (5 * dayOfYear + 2) / 153;
  const unsigned day = dayOfYear - (153 * mp + 2) / 5 + 1;
  const unsigned month = mp < 10 ? mp + 3 : mp - 9;
  const std::int64_t year = static_cast<std::int64_t>(yearOfEra) + era * 400 + (month <= 2);
  return {static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)};
}

std::int64_t UtcDayOf(std::int64_t utcSeconds) {
  // Rounds down where plain division would round toward zero: -1 and -86400 both give day -1, and
  // -86401 gives day -2.
  return utcSeconds >= 0 ? utcSeconds / 86400 : -((-utcSeconds + 86399) / 86400);
}

std::string UtcDateText(std::int64_t utcSeconds) {
  const CivilDate date = CivilFromDays(UtcDayOf(utcSeconds));
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

std::string UtcClockText(std::int64_t utcSeconds) {
  const std::int64_t rest = SecondsOfDay(utcSeconds);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(rest / 3600),
                static_cast<int>(rest / 60 % 60));
  return text;
}

std::string IsoUtcText(std::int64_t utcSeconds) {
  const std::int64_t rest = SecondsOfDay(utcSeconds);
  char text[16];
  std::snprintf(text, sizeof text, "T%02d:%02d:%02dZ", static_cast<int>(rest / 3600),
                static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60));
  return UtcDateText(utcSeconds) + text;
}

std::optional<std::int64_t> ParseIsoUtcText(std::string_view text) {
  // "YYYY-MM-DDTHH:MM:SSZ"
  if (text.size() != 20 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
      text[16] != ':' || text[19] != 'Z')
    return std::nullopt;
  return CivilUtcSeconds(DecimalField(text.substr(0, 4)), DecimalField(text.substr(5, 2)),
                         DecimalField(text.substr(8, 2)), DecimalField(text.substr(11, 2)),
                         DecimalField(text.substr(14, 2)), DecimalField(text.substr(17, 2)));
}
