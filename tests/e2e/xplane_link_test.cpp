// Readings through the X-Plane link and the choice of links, against the stand-ins.

#include "simulator/XPlaneLink.h"
#include "simulator/XPlaneReading.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "e2e/support/FakeSimProcess.h"
#include "e2e/support/FakeXPlaneProcess.h"
#include "simulator/SimulatorLinks.h"

using namespace std::chrono_literals;

namespace {

// What a capture may spend on an X-Plane that does not answer.
constexpr ULONGLONG kCaptureBudgetMs = 300;

XPlaneAddress Loopback(std::uint16_t port) {
  return {0x7F000001, port};
}

// The words of a log line: "subscribe 17 20 sim/..." gives {"subscribe", "17", "20", "sim/..."}.
std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

std::set<std::string> Indexes(const std::vector<std::string>& lines) {
  std::set<std::string> indexes;
  for (const std::string& line : lines) indexes.insert(Words(line).at(1));
  return indexes;
}

// The stand-in logs the ending requests as it gets them: a little after the reading returned.
// The first reading of a connection asks for the position and the aircraft's characters.
constexpr std::size_t kFirstReadingAsks = XPlanePositionDatarefs.size() + XPlaneTypeChars + XPlaneTailChars;

bool WaitForLines(const FakeXPlaneProcess& xplane, const std::string& word, std::size_t count) {
  return e2e::WaitUntil([&] { return xplane.LinesOf(word).size() >= count; }, 5000);
}

struct Timed {
  std::optional<PositionReading> reading;
  ULONGLONG elapsedMs;
};

template <typename Read>
Timed Time(Read read) {
  const ULONGLONG start = GetTickCount64();
  std::optional<PositionReading> reading = read();
  return {reading, GetTickCount64() - start};
}

}  // namespace

TEST(XPlaneLink, ReadsThePositionsDatarefsAndEndsTheSubscriptions) {
  FakeXPlaneProcess xplane({"--lat", "52.45", "--lon", "4.6", "--alt", "12345"});
  const std::optional<PositionReading> reading =
      XPlaneLink(Loopback(xplane.Port())).ReadPosition(SimulatorLinks::XPlaneBudget);
  ASSERT_TRUE(reading);
  EXPECT_EQ(reading->altitudeFeet, 12345.0);
  EXPECT_EQ(reading->latitude, static_cast<double>(52.45f));
  EXPECT_EQ(reading->longitude, static_cast<double>(4.6f));

  EXPECT_EQ(reading->headingDegrees, 0.0) << "the stand-in, standing still";
  EXPECT_EQ(reading->groundSpeedKnots, 0.0);
  EXPECT_EQ(reading->aircraftType, "") << "not asked for";

  ASSERT_TRUE(WaitForLines(xplane, "unsubscribe", 6));
  const std::vector<std::string> subscribed = xplane.LinesOf("subscribe");
  ASSERT_EQ(subscribed.size(), 6u);
  const char* names[] = {"sim/cockpit2/gauges/indicators/altitude_ft_pilot",
                         "sim/flightmodel/position/latitude",
                         "sim/flightmodel/position/longitude",
                         "sim/flightmodel/position/true_psi",
                         "sim/flightmodel/position/hpath",
                         "sim/flightmodel/position/groundspeed"};
  for (std::size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(Words(subscribed[i]).at(2), "20") << "times per second";
    EXPECT_EQ(Words(subscribed[i]).at(3), names[i]);
  }
  // Every subscription ended, and after it nothing was asked again.
  EXPECT_EQ(Indexes(xplane.LinesOf("unsubscribe")), Indexes(subscribed));
  EXPECT_EQ(xplane.LogLines().back().rfind("unsubscribe", 0), 0u);
}

TEST(XPlaneLink, EachReadingAsksUnderIndexesOfItsOwn) {
  FakeXPlaneProcess xplane;
  XPlaneLink link(Loopback(xplane.Port()));
  ASSERT_TRUE(link.ReadPosition(SimulatorLinks::XPlaneBudget));
  ASSERT_TRUE(link.ReadPosition(SimulatorLinks::XPlaneBudget));
  ASSERT_TRUE(WaitForLines(xplane, "unsubscribe", 12));
  EXPECT_EQ(Indexes(xplane.LinesOf("subscribe")).size(), 12u);
}

// The aircraft's type and tail number, a character an index, with a first reading.
TEST(XPlaneLink, TheAircraftComesWithTheFirstReadingOfAConnection) {
  FakeXPlaneProcess xplane({"--type", "B738", "--tail", "PH-BXA"});
  SimulatorLinks links;
  const SimulatorSettings chosen{SimulatorChoice::XPlane, Loopback(xplane.Port())};
  for (int reading = 0; reading < 2; ++reading) {
    const std::optional<PositionReading> read = links.ReadPosition(chosen);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->aircraftType, "B738");
    EXPECT_EQ(read->tailNumber, "PH-BXA");
  }
  ASSERT_TRUE(WaitForLines(xplane, "unsubscribe", 36));
  const std::vector<std::string> subscribed = xplane.LinesOf("subscribe");
  EXPECT_EQ(subscribed.size(), 36u) << "the characters asked once: 6 + 24, then 6";
  EXPECT_EQ(Words(subscribed.at(6)).at(3), "sim/aircraft/view/acf_ICAO[0]");
  EXPECT_EQ(Words(subscribed.at(29)).at(3), "sim/aircraft/view/acf_tailnum[15]");
}

// Nothing comes back in time: no reading, within what a capture may spend, and the
// subscriptions made are ended all the same.
TEST(XPlaneLink, AnXPlaneThatDoesNotAnswerCostsLessThanTheCaptureBudget) {
  const struct {
    const char* what;
    std::vector<std::string> options;  // empty: no stand-in at all
  } cases[] = {
      {"nothing on the port", {}},
      {"silent", {"--silent"}},
      {"late", {"--late", "1000"}},
      {"garbage only", {"--silent", "--garbage", "nan"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<FakeXPlaneProcess> xplane;
    if (!c.options.empty()) xplane.emplace(c.options);
    const std::uint16_t port = xplane ? xplane->Port() : FreeUdpPort();
    const Timed timed =
        Time([&] { return XPlaneLink(Loopback(port)).ReadPosition(SimulatorLinks::XPlaneBudget); });
    EXPECT_FALSE(timed.reading);
    EXPECT_LT(timed.elapsedMs, kCaptureBudgetMs);
    std::printf("[ measured ] %s: %llu ms\n", c.what, static_cast<unsigned long long>(timed.elapsedMs));
    if (xplane) EXPECT_TRUE(WaitForLines(*xplane, "unsubscribe", 3));
  }
}

// Before each sound answer the stand-in sends a spoiled one carrying values that must never
// show: the reading is the sound one. Wine (8.0) reports a datagram sent from 127.0.0.2 as coming
// from 127.0.0.1, so there the check of the address is shown by the core tests alone.
TEST(XPlaneLink, SpoiledPacketsAreIgnored) {
  const bool wine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
  for (const char* mode :
       {"header", "short", "truncated", "oversized", "index", "nan", "inf", "range", "address"}) {
    if (wine && std::string(mode) == "address") continue;
    SCOPED_TRACE(mode);
    FakeXPlaneProcess xplane({"--lat", "-33.9425", "--lon", "151.1795", "--alt", "350", "--garbage", mode});
    const std::optional<PositionReading> reading =
        XPlaneLink(Loopback(xplane.Port())).ReadPosition(SimulatorLinks::XPlaneBudget);
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->altitudeFeet, 350.0);
    EXPECT_EQ(reading->latitude, static_cast<double>(-33.9425f));
    EXPECT_EQ(reading->longitude, static_cast<double>(151.1795f));
  }
}

// X-Plane versions differ in the port they answer from: an X-Plane that answers from another port
// of its address is read as well, and is told the end of the subscriptions on its own port.
TEST(XPlaneLink, AnswersFromAnotherPortOfXPlanesAddressAreRead) {
  FakeXPlaneProcess xplane({"--reply-port", "0", "--lat", "37.75", "--lon", "-122.25", "--alt", "8500"});
  const std::optional<PositionReading> reading =
      XPlaneLink(Loopback(xplane.Port())).ReadPosition(SimulatorLinks::XPlaneBudget);
  ASSERT_TRUE(reading);
  EXPECT_EQ(reading->altitudeFeet, 8500.0);
  EXPECT_EQ(reading->latitude, static_cast<double>(37.75f));
  EXPECT_EQ(reading->longitude, static_cast<double>(-122.25f));
  EXPECT_TRUE(WaitForLines(xplane, "unsubscribe", 3));
}

TEST(SimulatorLinks, AutomaticTakesFsuipcFirstThenXPlane) {
  FakeXPlaneProcess xplane({"--lat", "40.6413", "--lon", "-73.7781", "--alt", "2000"});
  SimulatorLinks links;
  const SimulatorSettings automatic{SimulatorChoice::Automatic, Loopback(xplane.Port())};

  // Only X-Plane there: its reading.
  std::optional<PositionReading> reading = links.ReadPosition(automatic);
  ASSERT_TRUE(reading);
  EXPECT_EQ(reading->altitudeFeet, 2000.0);

  // Both there: FSUIPC's, and X-Plane is not asked.
  {
    FakeSimProcess fsuipc({"--lat", "52.45", "--lon", "4.6", "--alt", "12345"});
    ASSERT_TRUE(WaitForLines(xplane, "unsubscribe", 3));
    const std::size_t asked = xplane.LinesOf("subscribe").size();
    reading = links.ReadPosition(automatic);
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->altitudeFeet, 12345.0);
    EXPECT_NEAR(*reading->latitude, 52.45, 1e-4);
    EXPECT_EQ(xplane.LinesOf("subscribe").size(), asked);

    // Chosen, each is asked alone.
    reading = links.ReadPosition({SimulatorChoice::XPlane, Loopback(xplane.Port())});
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->altitudeFeet, 2000.0);
    reading = links.ReadPosition({SimulatorChoice::Fsuipc, Loopback(xplane.Port())});
    ASSERT_TRUE(reading);
    EXPECT_EQ(reading->altitudeFeet, 12345.0);
  }
  // FSUIPC alone chosen, with only X-Plane there: nothing, and X-Plane is not asked.
  ASSERT_TRUE(WaitForLines(xplane, "unsubscribe", 6));
  const std::size_t asked = xplane.LinesOf("subscribe").size();
  EXPECT_FALSE(links.ReadPosition({SimulatorChoice::Fsuipc, Loopback(xplane.Port())}));
  EXPECT_EQ(xplane.LinesOf("subscribe").size(), asked);
}

// Wine does not report a port with nothing listening, so every capture would pay the wait: in
// Automatic mode a silent X-Plane is asked once a minute at most; chosen, it is asked each time.
TEST(SimulatorLinks, ASilentXPlaneIsLeftAloneForAMinuteInAutomaticMode) {
  FakeXPlaneProcess xplane({"--silent"});
  SimulatorLinks links;
  const SimulatorSettings automatic{SimulatorChoice::Automatic, Loopback(xplane.Port())};
  const Timed first = Time([&] { return links.ReadPosition(automatic); });
  const Timed second = Time([&] { return links.ReadPosition(automatic); });
  EXPECT_FALSE(first.reading);
  EXPECT_FALSE(second.reading);
  ASSERT_TRUE(WaitForLines(xplane, "unsubscribe", kFirstReadingAsks));
  EXPECT_EQ(xplane.LinesOf("subscribe").size(), kFirstReadingAsks) << "asked once";
  std::printf("[ measured ] automatic, silent X-Plane: first capture %llu ms, next %llu ms\n",
              static_cast<unsigned long long>(first.elapsedMs),
              static_cast<unsigned long long>(second.elapsedMs));

  EXPECT_FALSE(links.ReadPosition({SimulatorChoice::XPlane, Loopback(xplane.Port())}));
  ASSERT_TRUE(WaitForLines(xplane, "unsubscribe", 2 * kFirstReadingAsks));
  EXPECT_EQ(xplane.LinesOf("subscribe").size(), 2 * kFirstReadingAsks) << "chosen, asked again";
}
