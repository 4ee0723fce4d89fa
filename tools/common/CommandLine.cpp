#include "common/CommandLine.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace tools {

CommandLine::CommandLine(std::string tool, std::vector<std::string> args)
    : tool_(std::move(tool)), args_(std::move(args)) {}

const std::string& CommandLine::Next() {
  option_ = args_.at(next_);
  return args_[next_++];
}

const std::string& CommandLine::Value() {
  if (Done()) Refuse(option_ + " needs a value");
  return args_[next_++];
}

int CommandLine::IntValue(int lowest) {
  const std::string option = option_;
  return ParseInt(tool_, Value(), option, lowest);
}

std::int64_t CommandLine::IntegerValue(int base) {
  const std::string option = option_;
  const std::string& text = Value();
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, base);
  if (text.empty() || *end != '\0') Refuse(option + ": not a number: " + text);
  return value;
}

std::uint32_t CommandLine::WordValue(int base) {
  const std::string option = option_;
  const std::int64_t value = IntegerValue(base);
  if (value < 0 || value > 0xFFFFFFFFll) Refuse(option + ": out of range: " + std::to_string(value));
  return static_cast<std::uint32_t>(value);
}

double CommandLine::DoubleValue() {
  const std::string option = option_;
  const std::string& text = Value();
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0') Refuse(option + ": not a number: " + text);
  return value;
}

void CommandLine::Refuse(const std::string& why) const {
  throw UsageError(tool_ + ": " + why);
}

int ParseInt(const std::string& tool, const std::string& text, const std::string& what, int lowest) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || value < lowest)
    throw UsageError(tool + ": " + what + " needs a whole number of at least " + std::to_string(lowest) +
                     ", not '" + text + "'");
  return value;
}

int RunTool(int argc, char** argv, const char* usage,
            const std::function<int(const std::vector<std::string>& args)>& run, bool allowNoArguments) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() && !allowNoArguments) {
    std::fputs(usage, stderr);
    return 2;
  }
  try {
    return run(args);
  } catch (const UsageError& e) {
    std::fprintf(stderr, "%s\n%s", e.what(), usage);
    return 2;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
}

}  // namespace tools
