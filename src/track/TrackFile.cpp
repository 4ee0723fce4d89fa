/*
 * Turns fixes into comma-separated lines and back. ReadTrackFile feeds blocks of bytes to a
 * TrackReader, which gathers them into lines; each finished line goes through ParseTrackLine and
 * is kept only if it also fits the day, the count and the time order. A line that fails is counted
 * in rejected_ and reading goes on. Finish comes last, as it moves the kept fixes out of the
 * reader.
 */
#include "track/TrackFile.h"

#include <array>
#include <charconv>
#include <cmath>

#include "imaging/StdioFile.h"
#include "track/UtcTime.h"
#include "util/Text.h"

const char kTrackFileHeader[] =
    "time_utc,latitude,longitude,altitude_ft,heading_true,track_true,groundspeed_kt";

namespace {

constexpr std::size_t kFields = 7;

std::string Optional(const std::optional<double>& value, int decimals) {
  return value ? FixedDecimals(*value, decimals) : std::string();
}

// A plain decimal number, as the writer writes it: no blanks, no exponent, no "nan".
std::optional<double> Number(std::string_view field) {
  if (field.empty() || field.size() > 24) return std::nullopt;
  for (char c : field)
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-')) return std::nullopt;
  double value = 0;
  const auto result =
      std::from_chars(field.data(), field.data() + field.size(), value, std::chars_format::fixed);
  // The whole field must be used up: in "1.2.3" from_chars stops after "1.2", and in "5-" before
  // the minus, so both are refused.
  if (result.ec != std::errc() || result.ptr != field.data() + field.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

// An empty field is an unknown value; anything else must be a number.
bool OptionalNumber(std::string_view field, std::optional<double>& value) {
  // Leaves value as it was; ParseTrackLine passes members that start out empty.
  if (field.empty()) return true;
  value = Number(field);
  return value.has_value();
}

}  // namespace

std::string TrackFileName(std::int64_t utcSeconds) {
  return "glimpso-track-" + UtcDateText(utcSeconds) + ".csv";
}

std::string TrackLine(const TrackFix& fix) {
  return IsoUtcText(fix.utcSeconds) + ',' + FixedDecimals(fix.latitude, 7) + ',' +
         FixedDecimals(fix.longitude, 7) + ',' + Optional(fix.altitudeFeet, 0) + ',' +
         Optional(fix.headingDegrees, 1) + ',' + Optional(fix.trackDegrees, 1) + ',' +
         Optional(fix.groundSpeedKnots, 1) + "\r\n";
}

std::optional<TrackFix> ParseTrackLine(std::string_view line) {
  if (line.size() > kLongestTrackLine) return std::nullopt;
  std::array<std::string_view, kFields> fields;
  std::size_t count = 0;
  while (true) {
    const std::size_t comma = line.find(',');
    // Tested before the store, since an eighth field would land past the end of the array. A comma
    // after the seventh field is enough to get here.
    if (count == kFields) return std::nullopt;  // one field too many
    fields[count++] = line.substr(0, comma);
    if (comma == std::string_view::npos) break;
    line.remove_prefix(comma + 1);
  }
  if (count != kFields) return std::nullopt;
  const std::optional<std::int64_t> time = ParseIsoUtcText(fields[0]);
  const std::optional<double> latitude = Number(fields[1]), longitude = Number(fields[2]);
  if (!time || !latitude || !longitude) return std::nullopt;
  TrackFix fix{*time, *latitude, *longitude, {}, {}, {}, {}};
  if (!OptionalNumber(fields[3], fix.altitudeFeet) || !OptionalNumber(fields[4], fix.headingDegrees) ||
      !OptionalNumber(fields[5], fix.trackDegrees) || !OptionalNumber(fields[6], fix.groundSpeedKnots))
    return std::nullopt;
  const std::optional<TrackFix> checked = CheckedFix(fix);
  // A value the checks had to drop was written by no sound writer: the line is damaged.
  if (!checked || checked->altitudeFeet.has_value() != fix.altitudeFeet.has_value() ||
      checked->headingDegrees.has_value() != fix.headingDegrees.has_value() ||
      checked->trackDegrees.has_value() != fix.trackDegrees.has_value() ||
      checked->groundSpeedKnots.has_value() != fix.groundSpeedKnots.has_value())
    return std::nullopt;
  return checked;
}

void TrackReader::Feed(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    const std::string_view piece = bytes.substr(0, end);
    // An overlong line is not kept: only the fact that it is one, until its end comes.
    if (!overlong_) {
      // The one byte over the limit is room for the CR that TakeLine removes: 200 characters and a
      // CR make 201 and are kept, 202 bytes are not. A line of 201 characters without a CR passes
      // here and is refused by ParseTrackLine.
      if (line_.size() + piece.size() > kLongestTrackLine + 1) {
        overlong_ = true;
        line_.clear();
      } else {
        line_.append(piece);
      }
    }
    // No line end in this piece: what was gathered stays in line_, and the next call goes on from
    // there.
    if (end == std::string_view::npos) return;
    if (overlong_)
      ++rejected_;
    else
      TakeLine(line_);
    line_.clear();
    overlong_ = false;
    bytes.remove_prefix(end + 1);
  }
}

void TrackReader::TakeLine(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  // Blank lines and the header are passed over wherever they stand, and do not count as rejected.
  if (line.empty() || line == kTrackFileHeader) return;
  const std::optional<TrackFix> fix = ParseTrackLine(line);
  if (!fix || fixes_.size() >= kMostTrackFixes || (utcDay_ && UtcDayOf(fix->utcSeconds) != *utcDay_) ||
      (!fixes_.empty() && fix->utcSeconds <= fixes_.back().utcSeconds)) {
    ++rejected_;
    return;
  }
  fixes_.push_back(*fix);
}

std::vector<TrackFix> TrackReader::Finish() {
  // A last line without its LF is dropped even if it would parse, because a number cut short can
  // look whole: "120.5" may have become "12".
  if (!line_.empty() || overlong_) ++rejected_;
  line_.clear();
  overlong_ = false;
  return std::move(fixes_);
}

std::vector<TrackFix> ReadTrackFile(const std::string& path, std::optional<std::int64_t> utcDay) {
  const imaging::StdioFile file = imaging::OpenForReading(path);
  if (!file) return {};
  TrackReader reader(utcDay);
  std::string buffer(64 * 1024, '\0');
  while (true) {
    const std::size_t read = std::fread(buffer.data(), 1, buffer.size(), file.get());
    // A read error ends the loop just as the end of the file does, so the fixes read before it are
    // still returned.
    if (read == 0) break;
    reader.Feed(std::string_view(buffer.data(), read));
  }
  return reader.Finish();
}
