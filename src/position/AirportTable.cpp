#include "position/AirportTable.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include "util/Splitwords.h"
#include "util/Text.h"

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsBlank(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// Decimal order of a number's first significant digit: 1 for "1.5", 3 for "123", -2 for
// "0.005", plus the exponent; enough to tell an overflow from an underflow.
long long DecimalOrder(std::string_view number) {
  long long order = 0;
  bool significant = false;
  bool afterPoint = false;
  std::size_t i = 0;
  for (; i < number.size() && (IsDigit(number[i]) || number[i] == '.'); ++i) {
    if (number[i] == '.') {
      afterPoint = true;
    } else if (significant || number[i] != '0') {
      significant = true;
      if (!afterPoint) ++order;
    } else if (afterPoint) {
      --order;
    }
  }
  if (i + 1 < number.size()) {  // exponent: "e", optional sign, digits
    const bool negative = number[i + 1] == '-';
    long long exponent = 0;
    for (std::size_t j = i + 1; j < number.size(); ++j)
      if (IsDigit(number[j])) exponent = std::min(exponent * 10 + (number[j] - '0'), 1'000'000LL);
    order += negative ? -exponent : exponent;
  }
  return order;
}

// The double for up to 15 decimal digits (read as an integer) with fractionDigits of them behind
// the point: both parts are exact doubles, so one correctly rounded division gives what strtod
// gives. Not where doubles are evaluated in wider registers (x87), which would round twice.
std::optional<double> QuickDecimal(std::uint64_t digits, std::size_t digitCount, std::size_t fractionDigits) {
  static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  if (FLT_EVAL_METHOD != 0 || digitCount > 15) return std::nullopt;
  return static_cast<double>(digits) / kPowersOfTen[fractionDigits];
}

// The number at the start of text, read as strtod reads a decimal number, but with a point as
// the decimal separator whatever the locale: blanks skipped, the longest prefix of sign,
// digits, point and exponent taken, 0.0 when there is no number; beyond double's range it
// gives infinity or zero.
double ReadNumber(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  std::size_t length = 0;
  std::size_t digitCount = 0;
  std::size_t fractionDigits = 0;
  std::uint64_t digits = 0;  // meaningful only up to 15 digits
  for (; length < text.size() && IsDigit(text[length]); ++length, ++digitCount)
    digits = digits * 10 + static_cast<std::uint64_t>(text[length] - '0');
  if (length < text.size() && text[length] == '.')
    for (++length; length < text.size() && IsDigit(text[length]); ++length, ++digitCount, ++fractionDigits)
      digits = digits * 10 + static_cast<std::uint64_t>(text[length] - '0');
  if (digitCount == 0) return 0.0;
  bool exponent = false;
  if (length < text.size() && (text[length] == 'e' || text[length] == 'E')) {
    std::size_t end = length + 1;
    if (end < text.size() && (text[end] == '+' || text[end] == '-')) ++end;
    if (end < text.size() && IsDigit(text[end])) {
      while (end < text.size() && IsDigit(text[end])) ++end;
      length = end;
      exponent = true;
    }
  }
  std::optional<double> value;
  if (!exponent) value = QuickDecimal(digits, digitCount, fractionDigits);
  if (!value) {
    const std::string_view number = text.substr(0, length);
    value = 0.0;
    if (std::from_chars(number.data(), number.data() + number.size(), *value).ec ==
        std::errc::result_out_of_range)
      value = DecimalOrder(number) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  }
  return negative ? -*value : *value;
}

}  // namespace

std::vector<Airport> ParseAirportTable(std::string_view resourceBytes) {
  const std::string_view text = resourceBytes.substr(0, resourceBytes.find('\0'));
  std::vector<Airport> airports;
  airports.reserve(text.size() / 40);  // the shipped table's lines are about 42 bytes long
  std::size_t lineStart = 0;
  while (lineStart < text.size()) {
    std::size_t lineEnd = lineStart;
    while (lineEnd < text.size() && !IsLineBreak(text[lineEnd])) ++lineEnd;
    const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
    lineStart = lineEnd + 1;
    if (line.empty() || line.front() == ';') continue;  // comment
    std::string_view words[4];
    std::size_t count = 0;
    ForEachWord(line, '\t', [&](std::string_view word) {
      if (count < 4) words[count] = word;
      ++count;
    });
    if (count >= 3)
      airports.push_back(
          {ReadNumber(words[1]), ReadNumber(words[2]), std::string(words[0]), Windows1252ToUtf8(words[3])});
  }
  return airports;
}

AirportTable::AirportTable(std::vector<Airport> airports)
    : airports_(std::move(airports)), index_(airports_) {}
