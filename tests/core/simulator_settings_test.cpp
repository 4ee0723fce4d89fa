#include "simulator/SimulatorSettings.h"

#include <gtest/gtest.h>

#include "simulator/LinkPlan.h"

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

// In Automatic mode an X-Plane that did not answer is left alone for a minute; chosen, it is
// asked every time; FSUIPC is asked unless X-Plane alone is chosen.
TEST(LinkPlan, AnXPlaneThatDidNotAnswerRestsAMinuteInAutomaticModeOnly) {
  using enum SimulatorChoice;
  EXPECT_TRUE(LinkPlan::AskFsuipc(Automatic));
  EXPECT_TRUE(LinkPlan::AskFsuipc(Fsuipc));
  EXPECT_FALSE(LinkPlan::AskFsuipc(XPlane));

  LinkPlan plan;
  EXPECT_TRUE(plan.AskXPlane(Automatic, 1000));
  EXPECT_FALSE(plan.AskXPlane(Fsuipc, 1000));
  plan.XPlaneAsked(false, 1000);
  const struct {
    SimulatorChoice choice;
    std::uint64_t nowMs;
    bool asked;
  } after[] = {
      {Automatic, 1000, false}, {Automatic, 60999, false}, {XPlane, 2000, true}, {Fsuipc, 2000, false},
      {Automatic, 61000, true}, {Automatic, 500, true},  // a clock that went back: ask
  };
  for (const auto& c : after) EXPECT_EQ(plan.AskXPlane(c.choice, c.nowMs), c.asked) << c.nowMs;

  // An answer ends the rest at once.
  plan.XPlaneAsked(true, 2000);
  EXPECT_TRUE(plan.AskXPlane(Automatic, 2001));
}

}  // namespace
