#pragma once

// Which simulator the capture asks for the aircraft's position, and where X-Plane listens.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class SimulatorChoice {
  Automatic,  // FSUIPC first, then X-Plane
  Fsuipc,     // Microsoft Flight Simulator, Prepar3D, FSX
  XPlane,
};

// X-Plane's receive port on a computer given by its IPv4 address (host byte order).
struct XPlaneAddress {
  std::uint32_t host = 0x7F000001;  // 127.0.0.1
  std::uint16_t port = 49000;
  friend bool operator==(const XPlaneAddress&, const XPlaneAddress&) = default;
};

struct SimulatorSettings {
  SimulatorChoice choice = SimulatorChoice::Automatic;
  XPlaneAddress xplane;
  friend bool operator==(const SimulatorSettings&, const SimulatorSettings&) = default;
};

// The stored texts: "auto", "fsuipc", "xplane".
std::string SimulatorChoiceText(SimulatorChoice choice);
std::optional<SimulatorChoice> ParseSimulatorChoice(std::string_view text);

// A dotted IPv4 address ("192.168.1.20"): four numbers of 0 to 255, nothing else. Host names
// are refused: looking one up could hold the capture for seconds.
std::optional<std::uint32_t> ParseIpv4(std::string_view text);
std::string Ipv4Text(std::uint32_t host);
// A port of 1 to 65535.
std::optional<std::uint16_t> ParsePort(std::string_view text);

// The settings from their stored texts; each text that is missing or bad gives its default.
SimulatorSettings SimulatorSettingsFrom(std::string_view choice, std::string_view host,
                                        std::string_view port);
