#include "util/RegCodec.h"

#include <limits>

#include "base/Exception.h"
#include "util/Text.h"

namespace Reg {

std::string KeyName(std::string_view title, std::string_view operation) {
  std::string name = TrimBlanks(title.substr(0, title.find('-')));
  if (name.empty()) throw vcl::Exception(std::string(operation) + ": Application title must be set");
  return name;
}

std::string KeyPath(std::string_view title, std::string_view operation) {
  return "Software\\" + KeyName(title, operation);
}

std::string FormatInt(std::int32_t value) {
  return std::to_string(value);
}

std::optional<std::int32_t> ParseInt(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  // The magnitude is gathered in 64 bits; -2147483648 has no positive counterpart in 32.
  const std::int64_t limit = negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
                                      : std::numeric_limits<std::int32_t>::max();
  std::int64_t magnitude = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    magnitude = magnitude * 10 + (c - '0');
    if (magnitude > limit) return std::nullopt;
  }
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::string FormatBool(bool value) {
  return value ? "true" : "false";
}

std::optional<bool> ParseBool(std::string_view text) {
  if (EqualsIgnoringAsciiCase(text, "true")) return true;
  if (EqualsIgnoringAsciiCase(text, "false")) return false;
  return std::nullopt;
}

}  // namespace Reg
