#include "simulator/SimulatorSettings.h"

#include <gtest/gtest.h>

namespace {

TEST(SimulatorSettings, StoredTextsGiveTheirValueAndAnythingBadItsDefault) {
  const struct {
    const char* choice;
    const char* host;
    const char* port;
    SimulatorChoice expectedChoice;
    std::uint32_t expectedHost;
    std::uint16_t expectedPort;
  } cases[] = {
      {"", "", "", SimulatorChoice::Automatic, 0x7F000001, 49000},
      {"auto", "127.0.0.1", "49000", SimulatorChoice::Automatic, 0x7F000001, 49000},
      {"fsuipc", "192.168.1.20", "49010", SimulatorChoice::Fsuipc, 0xC0A80114, 49010},
      {"xplane", "10.0.0.255", "1", SimulatorChoice::XPlane, 0x0A0000FF, 1},
      {"XPlane", "0.0.0.0", "65535", SimulatorChoice::Automatic, 0, 65535},
      {"x-plane", "256.1.1.1", "65536", SimulatorChoice::Automatic, 0x7F000001, 49000},
      {" auto", "simpc.local", "0", SimulatorChoice::Automatic, 0x7F000001, 49000},
      {"fsuipc ", "1.2.3", "-1", SimulatorChoice::Automatic, 0x7F000001, 49000},
      {"xplane", "1.2.3.4.5", "49000 ", SimulatorChoice::XPlane, 0x7F000001, 49000},
      {"xplane", " 1.2.3.4", "+49000", SimulatorChoice::XPlane, 0x7F000001, 49000},
      {"xplane", "1..3.4", "0x100", SimulatorChoice::XPlane, 0x7F000001, 49000},
      {"xplane", "1.2.3.1234", "4900000000", SimulatorChoice::XPlane, 0x7F000001, 49000},
      {"xplane", "001.002.003.004", "049000", SimulatorChoice::XPlane, 0x01020304, 49000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.choice) + "|" + c.host + "|" + c.port);
    const SimulatorSettings settings = SimulatorSettingsFrom(c.choice, c.host, c.port);
    EXPECT_EQ(settings.choice, c.expectedChoice);
    EXPECT_EQ(settings.xplane.host, c.expectedHost);
    EXPECT_EQ(settings.xplane.port, c.expectedPort);
  }
}

TEST(SimulatorSettings, ChoiceAndAddressTextsGoBothWays) {
  for (SimulatorChoice choice :
       {SimulatorChoice::Automatic, SimulatorChoice::Fsuipc, SimulatorChoice::XPlane})
    EXPECT_EQ(ParseSimulatorChoice(SimulatorChoiceText(choice)), choice);
  EXPECT_EQ(SimulatorChoiceText(SimulatorChoice::XPlane), "xplane");
  EXPECT_EQ(Ipv4Text(0xC0A80114), "192.168.1.20");
  EXPECT_EQ(ParseIpv4(Ipv4Text(0xFFFFFFFF)), 0xFFFFFFFFu);
}

}  // namespace
