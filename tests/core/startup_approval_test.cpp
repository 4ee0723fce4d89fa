#include "util/StartupApproval.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

// The bytes Task Manager and Settings' Startup page leave under StartupApproved\Run.
TEST(StartupApprovalDisabled, TheLowBitOfTheFirstByte) {
  struct Case {
    std::optional<std::vector<std::uint8_t>> stored;
    bool disabled;
  } cases[] = {
      {std::nullopt, false},                                                      // never touched
      {std::vector<std::uint8_t>{}, false},                                       // empty: tells nothing
      {std::vector<std::uint8_t>{0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false},  // switched on
      {std::vector<std::uint8_t>{0x06, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, false},
      {std::vector<std::uint8_t>{0x03, 0, 0, 0, 0x10, 0x8c, 0x2f, 0x4e, 0x1b, 0x5d, 0xdb, 0x01}, true},
      {std::vector<std::uint8_t>{0x07, 0, 0, 0}, true},
      {std::vector<std::uint8_t>{0x03}, true},  // shorter than Windows writes, still switched off
  };
  for (const Case& c : cases) {
    std::optional<std::span<const std::uint8_t>> stored;
    if (c.stored) stored = std::span<const std::uint8_t>(*c.stored);
    EXPECT_EQ(StartupApprovalDisabled(stored), c.disabled)
        << (c.stored ? (c.stored->empty() ? "empty" : std::to_string((*c.stored)[0])) : "none");
  }
}

TEST(StartupApprovalDisabled, TheBytesWrittenToSwitchOnSayOn) {
  EXPECT_FALSE(StartupApprovalDisabled(std::span<const std::uint8_t>(kStartupApprovalEnabled)));
  EXPECT_EQ(kStartupApprovalEnabled.size(), 12u);
}
