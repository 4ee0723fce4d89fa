#pragma once

// UTC moments as whole seconds since 1970, and the texts the track file and the flights' names
// carry. The proleptic Gregorian calendar, no leap seconds.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct CivilDate {
  int year = 1970;
  int month = 1;  // 1 to 12
  int day = 1;
};

std::int64_t DaysFromCivil(std::int64_t year, unsigned month, unsigned day);
CivilDate CivilFromDays(std::int64_t days);
// The day a moment falls on, counted from 1970-01-01.
std::int64_t UtcDayOf(std::int64_t utcSeconds);

// The moment of a calendar date and clock time from 1970 to 2199; nothing for one that is no
// sound date or time.
std::optional<std::int64_t> CivilUtcSeconds(int year, int month, int day, int hour, int minute, int second);
// The value of a field of decimal digits only; -1 for an empty field or any other character.
int DecimalField(std::string_view text);

// "2027-01-02T10:12:00Z".
std::string IsoUtcText(std::int64_t utcSeconds);
// The same text read back: exactly that form, a sound date from 1970 to 2199; nothing otherwise.
std::optional<std::int64_t> ParseIsoUtcText(std::string_view text);

// "2027-01-02" and "10:12".
std::string UtcDateText(std::int64_t utcSeconds);
std::string UtcClockText(std::int64_t utcSeconds);
