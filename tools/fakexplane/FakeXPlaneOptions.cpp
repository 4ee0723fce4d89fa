#include "FakeXPlaneOptions.h"

#include <cmath>
#include <cstdio>

#include "common/CommandLine.h"

const char kFakeXPlaneUsage[] =
    "usage: fakexplane [--port N] [--reply-port N] [--lat DEG] [--lon DEG] [--alt FEET] [--silent] [--late "
    "MS]\n"
    "                  [--circuit KNOTS] [--fly-to LAT,LON] [--knots KNOTS] [--type ICAO] [--tail TEXT]\n"
    "                  [--garbage header|short|truncated|oversized|index|nan|inf|range|address]\n"
    "                  [--log FILE] [--ready EVENT] [--quit EVENT] [--lifetime SECONDS]\n";

namespace {

Spoil ToSpoil(const std::string& text) {
  const struct {
    const char* name;
    Spoil mode;
  } modes[] = {{"header", Spoil::Header},       {"short", Spoil::Short}, {"truncated", Spoil::Truncated},
               {"oversized", Spoil::Oversized}, {"index", Spoil::Index}, {"nan", Spoil::NotANumber},
               {"inf", Spoil::Infinite},        {"range", Spoil::Range}, {"address", Spoil::Address}};
  for (const auto& mode : modes)
    if (text == mode.name) return mode.mode;
  throw tools::UsageError("fakexplane: --garbage: unknown mode: " + text);
}

}  // namespace

FakeXPlaneOptions ParseFakeXPlaneOptions(const std::vector<std::string>& arguments) {
  FakeXPlaneOptions options;
  tools::CommandLine line("fakexplane", arguments);
  while (!line.Done()) {
    const std::string option = line.Next();
    if (option == "--port") {
      const std::uint32_t port = line.WordValue();
      if (port < 1 || port > 65535) line.Refuse("--port: 1 to 65535");
      options.Port = static_cast<std::uint16_t>(port);
    } else if (option == "--reply-port") {
      const std::uint32_t port = line.WordValue();
      if (port > 65535) line.Refuse("--reply-port: 0 to 65535");
      options.ReplyPort = static_cast<std::uint16_t>(port);
    } else if (option == "--lat") {
      options.Latitude = line.DoubleValue();
    } else if (option == "--lon") {
      options.Longitude = line.DoubleValue();
    } else if (option == "--alt") {
      options.Altitude = line.DoubleValue();
    } else if (option == "--circuit") {
      options.CircuitKnots = line.DoubleValue();
    } else if (option == "--fly-to") {
      const std::string& value = line.Value();
      LegEnd to{};
      char end = 0;
      if (std::sscanf(value.c_str(), "%lf,%lf%c", &to.latitude, &to.longitude, &end) != 2 ||
          !(std::abs(to.latitude) <= 90 && std::abs(to.longitude) <= 180))
        line.Refuse("--fly-to: LAT,LON in degrees, not " + value);
      options.FlyTo = to;
    } else if (option == "--knots") {
      options.LegKnots = line.DoubleValue();
      if (!(options.LegKnots > 0)) line.Refuse("--knots: more than 0");
    } else if (option == "--type") {
      options.AircraftType = line.Value();
    } else if (option == "--tail") {
      options.TailNumber = line.Value();
    } else if (option == "--silent") {
      options.Silent = true;
    } else if (option == "--late") {
      options.LateMs = line.WordValue();
    } else if (option == "--garbage") {
      options.SpoilMode = ToSpoil(line.Value());
    } else if (option == "--log") {
      options.LogFile = line.Value();
    } else if (option == "--ready") {
      options.ReadyEvent = line.Value();
    } else if (option == "--quit") {
      options.QuitEvent = line.Value();
    } else if (option == "--lifetime") {
      options.LifetimeSeconds = line.WordValue();
    } else {
      line.Refuse("unknown option: " + option);
    }
  }
  return options;
}
