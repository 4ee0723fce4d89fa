#include "simulator/XPlanePackets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "base/Exception.h"
#include "simulator/XPlaneReading.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Answer(const std::vector<std::pair<std::uint32_t, float>>& pairs, const char* header = "RREF,") {
  Bytes packet(header, header + 5);
  for (const auto& [index, value] : pairs) {
    packet.insert(packet.end(), reinterpret_cast<const std::uint8_t*>(&index),
                  reinterpret_cast<const std::uint8_t*>(&index) + 4);
    packet.insert(packet.end(), reinterpret_cast<const std::uint8_t*>(&value),
                  reinterpret_cast<const std::uint8_t*>(&value) + 4);
  }
  return packet;
}

std::uint32_t Word(const RrefRequest& request, std::size_t at) {
  std::uint32_t value;
  std::memcpy(&value, request.data() + at, 4);
  return value;
}

TEST(XPlanePackets, RequestIsRrefZeroFrequencyIndexAndTheNameIn400Bytes) {
  const RrefRequest request = MakeRrefRequest(20, 0x01020304, "sim/flightmodel/position/latitude");
  ASSERT_EQ(request.size(), 413u);
  EXPECT_EQ(std::string(request.begin(), request.begin() + 5), std::string("RREF\0", 5));
  EXPECT_EQ(Word(request, 5), 20u);
  EXPECT_EQ(request[9], 0x04);  // little-endian
  EXPECT_EQ(Word(request, 9), 0x01020304u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(request.data() + 13)),
            "sim/flightmodel/position/latitude");
  for (std::size_t i = 13 + 33; i < request.size(); ++i) ASSERT_EQ(request[i], 0) << i;

  EXPECT_EQ(Word(MakeRrefRequest(0, 7, "x"), 5), 0u) << "frequency 0 ends the subscription";
  EXPECT_NO_THROW(MakeRrefRequest(1, 1, std::string(399, 'a')));
  EXPECT_THROW(MakeRrefRequest(1, 1, std::string(400, 'a')), vcl::Exception) << "no room for the zero";
  EXPECT_THROW(MakeRrefRequest(1, 1, std::string("a\0b", 3)), vcl::Exception);
}

TEST(XPlanePackets, OnlyWholeAnswersAreTakenApart) {
  const Bytes one = Answer({{5, 1.5f}});
  const Bytes three = Answer({{5, 1.5f}, {6, -2.0f}, {7, 1e30f}});
  Bytes truncated = three;
  truncated.resize(truncated.size() - 3);
  Bytes nulByte = one;
  nulByte[4] = 0;  // the fifth byte is not looked at
  const struct {
    const char* what;
    Bytes packet;
    std::size_t pairs;  // 99: refused
  } cases[] = {
      {"one pair", one, 1},
      {"three pairs", three, 3},
      {"any fifth byte", nulByte, 1},
      {"largest", Answer(std::vector<std::pair<std::uint32_t, float>>(RrefMaxPairs, {1, 1.0f})),
       RrefMaxPairs},
      {"oversized", Answer(std::vector<std::pair<std::uint32_t, float>>(RrefMaxPairs + 1, {1, 1.0f})), 99},
      {"header only", Answer({}), 99},
      {"empty", {}, 99},
      {"short", Bytes(one.begin(), one.end() - 1), 99},
      {"truncated pair", truncated, 99},
      {"other header", Answer({{5, 1.5f}}, "RPOS,"), 99},
      {"lower case", Answer({{5, 1.5f}}, "rref,"), 99},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto values = ParseRrefAnswer(c.packet);
    if (c.pairs == 99) {
      EXPECT_FALSE(values);
    } else {
      ASSERT_TRUE(values);
      EXPECT_EQ(values->size(), c.pairs);
    }
  }
  const auto values = ParseRrefAnswer(three);
  EXPECT_EQ((*values)[1].index, 6u);
  EXPECT_EQ((*values)[1].value, -2.0f);
}

constexpr XPlaneAddress kSimulator{0x7F000001, 49000};
// altitude 400, latitude 401, longitude 402, heading 403, track 404, ground speed 405
constexpr std::uint32_t kFirst = 400;

TEST(XPlaneReading, TakesTheThreeValuesOfThisReadingFromTheSimulatorOnly) {
  RrefCollector collector(kSimulator, kFirst);
  EXPECT_EQ(collector.IndexOf(0), 400u);
  EXPECT_EQ(collector.IndexOf(2), 402u);
  EXPECT_FALSE(collector.Answered());

  collector.Take(Answer({{401, 52.45f}}), kSimulator);
  EXPECT_TRUE(collector.Answered());
  EXPECT_FALSE(collector.Complete());
  collector.Take(Answer({{402, 4.6f}, {400, 12345.0f}}), kSimulator);
  EXPECT_FALSE(collector.Complete());
  collector.Take(Answer({{403, 241.5f}, {404, -120.0f}, {405, 61.7333f}}), kSimulator);
  ASSERT_TRUE(collector.Complete());
  EXPECT_EQ(collector.Reading().headingDegrees, 241.5);
  EXPECT_EQ(collector.Reading().trackDegrees, 240.0);
  EXPECT_NEAR(collector.Reading().groundSpeedKnots.value(), 120.0, 0.01);
  EXPECT_EQ(collector.Reading().altitudeFeet, 12345.0);
  EXPECT_EQ(collector.Reading().latitude, static_cast<double>(52.45f));
  EXPECT_EQ(collector.Reading().longitude, static_cast<double>(4.6f));

  // A value once taken stays: later packets change nothing.
  collector.Take(Answer({{400, 1.0f}, {401, 1.0f}, {402, 1.0f}}), kSimulator);
  EXPECT_EQ(collector.Reading().altitudeFeet, 12345.0);
}

TEST(XPlaneReading, WhatIsNotSoundIsIgnoredAndALaterSoundValueStillCounts) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    const char* what;
    Bytes packet;
    XPlaneAddress from;
  } cases[] = {
      {"another address", Answer({{400, 0.f}, {401, 0.f}, {402, 0.f}}), {0x7F000002, 49000}},
      {"earlier reading's indexes", Answer({{397, 0.f}, {398, 0.f}, {399, 0.f}}), kSimulator},
      {"unknown indexes", Answer({{403, 0.f}, {0, 0.f}, {0xFFFFFFFF, 0.f}}), kSimulator},
      {"not a number", Answer({{400, nan}, {401, nan}, {402, nan}}), kSimulator},
      {"infinite", Answer({{400, inf}, {401, -inf}, {402, inf}}), kSimulator},
      {"off the globe", Answer({{401, 90.01f}, {402, -180.01f}}), kSimulator},
      {"south of the pole", Answer({{401, -95.f}, {402, 200.f}}), kSimulator},
      {"truncated",
       [] {
         Bytes b = Answer({{400, 0.f}, {401, 0.f}, {402, 0.f}});
         b.pop_back();
         return b;
       }(),
       kSimulator},
      {"other header", Answer({{400, 0.f}, {401, 0.f}, {402, 0.f}}, "RREX,"), kSimulator},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RrefCollector collector(kSimulator, kFirst);
    collector.Take(c.packet, c.from);
    EXPECT_FALSE(collector.Answered());
    collector.Take(Answer({{400, 350.f}, {401, -90.f}, {402, 180.f}}), kSimulator);
    ASSERT_TRUE(collector.Answered());
    EXPECT_EQ(collector.Reading().altitudeFeet, 350.0);
    EXPECT_EQ(collector.Reading().latitude, -90.0);
    EXPECT_EQ(collector.Reading().longitude, 180.0);
  }
}

// X-Plane versions differ in the port they answer from: any port of X-Plane's address may bring
// the first answer, and that answer's port then brings the rest of the reading. Another program
// on X-Plane's computer, answering from a port of its own, can neither overrule X-Plane's answer
// nor add values to it.
TEST(XPlaneReading, TheFirstSoundAnswerNamesTheOnlySourceOfTheReading) {
  const XPlaneAddress xplane = {kSimulator.host, 49001};
  const XPlaneAddress forger = {kSimulator.host, 50123};
  const Bytes real = Answer({{400, 350.f}, {401, 52.5f}});
  const Bytes realRest = Answer({{402, 4.5f}});
  const Bytes forged = Answer({{400, 9999.f}, {401, -10.f}, {402, -20.f}});
  const Bytes unsound = Answer({{400, std::numeric_limits<float>::quiet_NaN()}, {999, 1.f}});
  const struct {
    const char* what;
    std::vector<std::pair<const Bytes*, XPlaneAddress>> packets;
    double altitude, latitude, longitude;
  } cases[] = {
      {"X-Plane first, then a forger",
       {{&real, xplane}, {&forged, forger}, {&realRest, xplane}},
       350,
       52.5,
       4.5},
      {"a forger first, then X-Plane",
       {{&forged, forger}, {&real, xplane}, {&realRest, xplane}},
       9999,
       -10,
       -20},
      {"an unsound packet names no source",
       {{&unsound, forger}, {&real, xplane}, {&realRest, xplane}},
       350,
       52.5,
       4.5},
      {"one port throughout", {{&real, kSimulator}, {&realRest, kSimulator}}, 350, 52.5, 4.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RrefCollector collector(kSimulator, kFirst);
    for (const auto& [packet, from] : c.packets) collector.Take(*packet, from);
    ASSERT_TRUE(collector.Reading().longitude);
    EXPECT_EQ(collector.Reading().altitudeFeet, c.altitude);
    EXPECT_EQ(collector.Reading().latitude, static_cast<double>(static_cast<float>(c.latitude)));
    EXPECT_EQ(collector.Reading().longitude, static_cast<double>(static_cast<float>(c.longitude)));
  }
}

// An answer to the reading before, still under way, is not taken for this one.
TEST(XPlaneReading, AStaleAnswerToAnEarlierReadingIsNotTaken) {
  RrefCollector earlier(kSimulator, kFirst);
  RrefCollector now(kSimulator, kFirst + XPlaneIndexesPerReading);
  const Bytes stale =
      Answer({{earlier.IndexOf(0), 1000.f}, {earlier.IndexOf(1), 10.f}, {earlier.IndexOf(2), 20.f}});
  now.Take(stale, kSimulator);
  EXPECT_FALSE(now.Answered());
}

// A heading of 1e30, a NaN speed, a track of -1000 degrees: left out, and a later sound value
// still counts.
TEST(XPlaneReading, MotionValuesOutOfRangeAreLeftOut) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  RrefCollector collector(kSimulator, kFirst);
  collector.Take(Answer({{403, 1e30f}, {404, -1000.f}, {405, nan}}), kSimulator);
  collector.Take(Answer({{405, -400.f}}), kSimulator);
  EXPECT_FALSE(collector.Reading().headingDegrees);
  EXPECT_FALSE(collector.Reading().trackDegrees);
  EXPECT_FALSE(collector.Reading().groundSpeedKnots);
  collector.Take(Answer({{403, 360.f}, {404, 10.f}, {405, 0.f}}), kSimulator);
  EXPECT_EQ(collector.Reading().headingDegrees, 0.0);
  EXPECT_EQ(collector.Reading().groundSpeedKnots, 0.0);
}

// The type and the tail number, one character an index, taken once all have come, each to its
// first zero; a text with a control character, or a character that is no byte, gives nothing.
TEST(XPlaneReading, TheAircraftsTypeAndTailNumber) {
  const auto chars = [](const RrefCollector& c, const std::string& type, const std::string& tail) {
    std::vector<std::pair<std::uint32_t, float>> pairs;
    for (std::size_t i = 0; i < XPlaneTypeChars; ++i)
      pairs.emplace_back(c.TypeCharIndex(i), i < type.size() ? static_cast<unsigned char>(type[i]) : 0.f);
    for (std::size_t i = 0; i < XPlaneTailChars; ++i)
      pairs.emplace_back(c.TailCharIndex(i), i < tail.size() ? static_cast<unsigned char>(tail[i]) : 0.f);
    return Answer(pairs);
  };
  EXPECT_EQ(XPlaneElementName(XPlaneTypeDataref, 3), "sim/aircraft/view/acf_ICAO[3]");
  const struct {
    std::string type, tail, expectedType, expectedTail;
  } cases[] = {
      {"B738", "PH-BXA", "B738", "PH-BXA"},
      {"C172", std::string("PH\x01\x02", 4), "C172", ""},
      {"", "N12345", "", "N12345"},
      {"  A320 ", "\x7F", "A320", ""},
  };
  for (const auto& c : cases) {
    RrefCollector collector(kSimulator, kFirst, true);
    Bytes packet = chars(collector, c.type, c.tail);
    Bytes partial(packet.begin(), packet.end() - 8);  // the last character missing
    collector.Take(partial, kSimulator);
    EXPECT_FALSE(collector.AircraftComplete());
    EXPECT_EQ(collector.Reading().aircraftType, "");
    collector.Take(packet, kSimulator);
    EXPECT_TRUE(collector.AircraftComplete());
    EXPECT_EQ(collector.Reading().aircraftType, c.expectedType) << c.type;
    EXPECT_EQ(collector.Reading().tailNumber, c.expectedTail) << c.tail;
  }
  RrefCollector halfByte(kSimulator, kFirst, true);
  halfByte.Take(Answer({{halfByte.TypeCharIndex(0), 66.5f}, {halfByte.TypeCharIndex(1), 300.f}}), kSimulator);
  EXPECT_FALSE(halfByte.AircraftComplete());
  // Without the aircraft asked for, its indexes are nobody's.
  RrefCollector plain(kSimulator, kFirst);
  plain.Take(chars(plain, "B738", "PH-BXA"), kSimulator);
  EXPECT_EQ(plain.Reading().aircraftType, "");
}

}  // namespace
