#pragma once

// The track file: one a UTC day in the snapshot folder, "glimpso-track-2027-01-02.csv", plain
// text that a spreadsheet opens. A header line, then one fix a line, appended as it comes:
//
//   time_utc,latitude,longitude,altitude_ft,heading_true,track_true,groundspeed_kt
//   2027-01-02T10:12:00Z,52.3080520,4.7641670,-11,,,0.0
//
// An unknown value is an empty field. Lines end in CR LF; a reader takes LF alone too.
// The reader trusts nothing: it reads in bounded pieces, skips a last line without its end (a
// write cut short), and drops lines that are too long, lack fields, hold no numbers, put the
// aircraft off the globe, or do not come later than the fix before.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "track/TrackFix.h"

extern const char kTrackFileHeader[];  // the first line, without its end
inline constexpr std::size_t kLongestTrackLine = 200;
// A day has no more whole seconds: beyond this a file holds nothing sound.
inline constexpr std::size_t kMostTrackFixes = 86400;

// "glimpso-track-2027-01-02.csv" for the day of the moment.
std::string TrackFileName(std::int64_t utcSeconds);

// The fix's line with its end.
std::string TrackLine(const TrackFix& fix);
// A line without its end; nothing unless it is a sound fix.
std::optional<TrackFix> ParseTrackLine(std::string_view line);

// Takes a file's bytes in pieces of any size and keeps its sound fixes in order: at most
// kMostTrackFixes, each later than the one before and, when a day is given (counted from
// 1970-01-01), on that UTC day.
class TrackReader {
 public:
  explicit TrackReader(std::optional<std::int64_t> utcDay = std::nullopt) : utcDay_(utcDay) {}
  void Feed(std::string_view bytes);
  // The end of the file: a line still open was cut short and is skipped.
  std::vector<TrackFix> Finish();

  std::size_t Rejected() const { return rejected_; }

 private:
  void TakeLine(std::string_view line);

  std::optional<std::int64_t> utcDay_;
  std::string line_;
  bool overlong_ = false;
  std::size_t rejected_ = 0;
  std::vector<TrackFix> fixes_;
};

// The sound fixes of the file of that day, read 64 KB at a time; none when it cannot be read.
std::vector<TrackFix> ReadTrackFile(const std::string& path, std::optional<std::int64_t> utcDay);
