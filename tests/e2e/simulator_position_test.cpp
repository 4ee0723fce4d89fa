// One reading of the aircraft's position through the simulator link, against the stand-in.

#include "simulator/SimulatorPosition.h"

#include <gtest/gtest.h>

#include <cmath>

#include "e2e/support/FakeSimProcess.h"

namespace {

std::int32_t LatitudeHigh(double degrees) {
  return static_cast<std::int32_t>(std::floor(degrees * 10001750.0 / 90.0));
}
std::int32_t LongitudeHigh(double degrees) {
  return static_cast<std::int32_t>(std::floor(degrees * 4294967295.0 / 360.0));
}

TEST(SimulatorPosition, ReadsAltitudeAndTheHighWordsInThreeBatches) {
  struct Case {
    const char* latitude;
    const char* longitude;
    const char* altitude;
    std::int32_t feet;
    std::int32_t latitudeHigh;
    std::int32_t longitudeHigh;
  };
  const Case cases[] = {
      {"45", "90", "12345", 12345, 5000875, 1073741823},
      {"-33.9425", "-118.4081", "-20", -20, LatitudeHigh(-33.9425), LongitudeHigh(-118.4081)},
      {"90", "180", "0", 0, 10001750, 2147483647},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.latitude);
    FakeSimProcess sim({"--lat", c.latitude, "--lon", c.longitude, "--alt", c.altitude});
    IpcClient client;
    const SimulatorReading reading = ReadSimulatorPosition(client);
    EXPECT_TRUE(reading.Reached());
    EXPECT_EQ(reading.openResult, IpcOk);
    EXPECT_EQ(reading.altitude, c.feet);
    EXPECT_EQ(reading.latitudeHigh, c.latitudeHigh);
    EXPECT_EQ(reading.longitudeHigh, c.longitudeHigh);
    EXPECT_FALSE(client.IsOpen());
    EXPECT_EQ(sim.BatchLines(2), std::vector<std::string>{"read 3324 4"});
    EXPECT_EQ(sim.BatchLines(3), (std::vector<std::string>{"read 560 4", "read 564 4"}));
    EXPECT_EQ(sim.BatchLines(4), (std::vector<std::string>{"read 568 4", "read 56C 4"}));
  }
}

TEST(SimulatorPosition, WithoutASimulatorNothingIsRead) {
  IpcClient client;
  const SimulatorReading reading = ReadSimulatorPosition(client);
  EXPECT_FALSE(reading.Reached());
  EXPECT_EQ(reading.openResult, IpcNoSimulator);
  EXPECT_FALSE(reading.altitude || reading.latitudeHigh || reading.longitudeHigh);
}

TEST(SimulatorPosition, AFailedOpenReadsNothing) {
  FakeSimProcess sim({"--fsuipc-version", "1"});
  IpcClient client;
  const SimulatorReading reading = ReadSimulatorPosition(client);
  EXPECT_EQ(reading.openResult, IpcBadVersionFs98);
  EXPECT_FALSE(reading.altitude || reading.latitudeHigh || reading.longitudeHigh);
  EXPECT_EQ(sim.BlockNames().size(), 1u);
}

// Each value stands alone: a batch the simulator refuses leaves only its own value empty.
TEST(SimulatorPosition, AValueThatCannotBeReadStaysEmpty) {
  FakeSimProcess sim({"--alt", "350", "--reply", "0", "--reply-from", "3"});
  IpcClient client;
  const SimulatorReading reading = ReadSimulatorPosition(client);
  EXPECT_TRUE(reading.Reached());
  EXPECT_EQ(reading.altitude, 350);
  EXPECT_FALSE(reading.latitudeHigh);
  EXPECT_FALSE(reading.longitudeHigh);
  EXPECT_FALSE(client.IsOpen());
  EXPECT_EQ(sim.BlockNames().size(), 4u);
}

}  // namespace
