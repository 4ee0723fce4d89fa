#include "FakeSimOptions.h"

#include <cstdlib>
#include <stdexcept>

const char kFakeSimUsage[] =
    "usage: fakesim [--class FS98MAIN|UIPCMAIN] [--lat DEG] [--lon DEG] [--alt FEET]\n"
    "               [--fsuipc-version HEX] [--fs-version HEX] [--reply N] [--reply-from BATCH]\n"
    "               [--zeros] [--hang] [--garbage kind|size|huge|number|fill|tail] [--garbage-from BATCH]\n"
    "               [--log FILE] [--ready EVENT] [--lifetime SECONDS]\n";

namespace {

double ToDouble(const std::string& option, const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0') throw std::invalid_argument(option + ": not a number: " + text);
  return value;
}

std::int64_t ToInteger(const std::string& option, const std::string& text, int base) {
  char* end = nullptr;
  const long long value = std::strtoll(text.c_str(), &end, base);
  if (text.empty() || *end != '\0') throw std::invalid_argument(option + ": not a number: " + text);
  return value;
}

std::uint32_t ToWord(const std::string& option, const std::string& text, int base) {
  const std::int64_t value = ToInteger(option, text, base);
  if (value < 0 || value > 0xFFFFFFFFll) throw std::invalid_argument(option + ": out of range: " + text);
  return static_cast<std::uint32_t>(value);
}

Garbage ToGarbage(const std::string& text) {
  if (text == "kind") return Garbage::Kind;
  if (text == "size") return Garbage::Size;
  if (text == "huge") return Garbage::Huge;
  if (text == "number") return Garbage::Number;
  if (text == "fill") return Garbage::Fill;
  if (text == "tail") return Garbage::Tail;
  throw std::invalid_argument("--garbage: unknown mode: " + text);
}

}  // namespace

FakeSimOptions ParseFakeSimOptions(const std::vector<std::string>& arguments) {
  FakeSimOptions options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    auto value = [&]() -> const std::string& {
      if (i + 1 >= arguments.size()) throw std::invalid_argument(option + ": value missing");
      return arguments[++i];
    };
    if (option == "--class") {
      options.WindowClass = value();
      if (options.WindowClass != "FS98MAIN" && options.WindowClass != "UIPCMAIN")
        throw std::invalid_argument("--class: FS98MAIN or UIPCMAIN, not " + options.WindowClass);
    } else if (option == "--lat") {
      options.Latitude = ToDouble(option, value());
    } else if (option == "--lon") {
      options.Longitude = ToDouble(option, value());
    } else if (option == "--alt") {
      const std::int64_t feet = ToInteger(option, value(), 10);
      if (feet < INT32_MIN || feet > INT32_MAX) throw std::invalid_argument("--alt: out of range");
      options.Altitude = static_cast<std::int32_t>(feet);
    } else if (option == "--fsuipc-version") {
      options.FsuipcVersion = ToWord(option, value(), 16);
    } else if (option == "--fs-version") {
      options.FsVersion = ToWord(option, value(), 16);
    } else if (option == "--reply") {
      options.Reply = ToWord(option, value(), 10);
    } else if (option == "--reply-from") {
      options.ReplyFrom = ToWord(option, value(), 10);
    } else if (option == "--zeros") {
      options.Zeros = true;
    } else if (option == "--hang") {
      options.Hang = true;
    } else if (option == "--garbage") {
      options.GarbageMode = ToGarbage(value());
    } else if (option == "--garbage-from") {
      options.GarbageFrom = ToWord(option, value(), 10);
    } else if (option == "--log") {
      options.LogFile = value();
    } else if (option == "--ready") {
      options.ReadyEvent = value();
    } else if (option == "--lifetime") {
      options.LifetimeSeconds = ToWord(option, value(), 10);
    } else {
      throw std::invalid_argument("unknown option: " + option);
    }
  }
  return options;
}
