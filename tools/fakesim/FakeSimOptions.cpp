#include "FakeSimOptions.h"

#include "common/CommandLine.h"

const char kFakeSimUsage[] =
    "usage: fakesim [--class FS98MAIN|UIPCMAIN] [--lat DEG] [--lon DEG] [--alt FEET] [--circuit KNOTS]\n"
    "               [--fsuipc-version HEX] [--fs-version HEX] [--reply N] [--reply-from BATCH]\n"
    "               [--zeros] [--hang] [--garbage kind|size|huge|number|fill|tail] [--garbage-from BATCH]\n"
    "               [--log FILE] [--ready EVENT] [--lifetime SECONDS]\n";

namespace {

Garbage ToGarbage(const std::string& text) {
  if (text == "kind") return Garbage::Kind;
  if (text == "size") return Garbage::Size;
  if (text == "huge") return Garbage::Huge;
  if (text == "number") return Garbage::Number;
  if (text == "fill") return Garbage::Fill;
  if (text == "tail") return Garbage::Tail;
  throw tools::UsageError("fakesim: --garbage: unknown mode: " + text);
}

}  // namespace

FakeSimOptions ParseFakeSimOptions(const std::vector<std::string>& arguments) {
  FakeSimOptions options;
  tools::CommandLine line("fakesim", arguments);
  while (!line.Done()) {
    const std::string option = line.Next();
    const auto value = [&]() -> const std::string& { return line.Value(); };
    if (option == "--class") {
      options.WindowClass = value();
      if (options.WindowClass != "FS98MAIN" && options.WindowClass != "UIPCMAIN")
        line.Refuse("--class: FS98MAIN or UIPCMAIN, not " + options.WindowClass);
    } else if (option == "--circuit") {
      options.CircuitKnots = line.DoubleValue();
    } else if (option == "--lat") {
      options.Latitude = line.DoubleValue();
    } else if (option == "--lon") {
      options.Longitude = line.DoubleValue();
    } else if (option == "--alt") {
      const std::int64_t feet = line.IntegerValue();
      if (feet < INT32_MIN || feet > INT32_MAX) line.Refuse("--alt: out of range");
      options.Altitude = static_cast<std::int32_t>(feet);
    } else if (option == "--fsuipc-version") {
      options.FsuipcVersion = line.WordValue(16);
    } else if (option == "--fs-version") {
      options.FsVersion = line.WordValue(16);
    } else if (option == "--reply") {
      options.Reply = line.WordValue();
    } else if (option == "--reply-from") {
      options.ReplyFrom = line.WordValue();
    } else if (option == "--zeros") {
      options.Zeros = true;
    } else if (option == "--hang") {
      options.Hang = true;
    } else if (option == "--garbage") {
      options.GarbageMode = ToGarbage(value());
    } else if (option == "--garbage-from") {
      options.GarbageFrom = line.WordValue();
    } else if (option == "--log") {
      options.LogFile = value();
    } else if (option == "--ready") {
      options.ReadyEvent = value();
    } else if (option == "--lifetime") {
      options.LifetimeSeconds = line.WordValue();
    } else {
      line.Refuse("unknown option: " + option);
    }
  }
  return options;
}
