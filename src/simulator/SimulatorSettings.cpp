#include "simulator/SimulatorSettings.h"

#include <charconv>

#include "util/RegCodec.h"

std::string SimulatorChoiceText(SimulatorChoice choice) {
  switch (choice) {
    case SimulatorChoice::Fsuipc:
      return "fsuipc";
    case SimulatorChoice::XPlane:
      return "xplane";
    case SimulatorChoice::Automatic:
      break;
  }
  return "auto";
}

std::optional<SimulatorChoice> ParseSimulatorChoice(std::string_view text) {
  if (text == "auto") return SimulatorChoice::Automatic;
  if (text == "fsuipc") return SimulatorChoice::Fsuipc;
  if (text == "xplane") return SimulatorChoice::XPlane;
  return std::nullopt;
}

std::optional<std::uint32_t> ParseIpv4(std::string_view text) {
  std::uint32_t host = 0;
  for (int part = 0; part < 4; ++part) {
    if (part > 0) {
      if (text.empty() || text.front() != '.') return std::nullopt;
      text.remove_prefix(1);
    }
    // One to three digits, no sign, no blank.
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    if (digits == 0 || digits > 3) return std::nullopt;
    unsigned value = 0;
    std::from_chars(text.data(), text.data() + digits, value);
    if (value > 255) return std::nullopt;
    host = (host << 8) | value;
    text.remove_prefix(digits);
  }
  if (!text.empty()) return std::nullopt;
  return host;
}

std::string Ipv4Text(std::uint32_t host) {
  return std::to_string(host >> 24) + "." + std::to_string((host >> 16) & 0xFF) + "." +
         std::to_string((host >> 8) & 0xFF) + "." + std::to_string(host & 0xFF);
}

std::optional<std::uint16_t> ParsePort(std::string_view text) {
  const std::optional<std::int32_t> port = Reg::ParseInt(text);
  if (!port || *port < 1 || *port > 65535) return std::nullopt;
  return static_cast<std::uint16_t>(*port);
}

SimulatorSettings SimulatorSettingsFrom(std::string_view choice, std::string_view host,
                                        std::string_view port) {
  SimulatorSettings settings;
  settings.choice = ParseSimulatorChoice(choice).value_or(settings.choice);
  settings.xplane.host = ParseIpv4(host).value_or(settings.xplane.host);
  settings.xplane.port = ParsePort(port).value_or(settings.xplane.port);
  return settings;
}
