#include "util/PrintScreenKey.h"

#include <gtest/gtest.h>

// Windows 11 22H2 turned PrintScreen over to its capture tool without writing the setting: only
// a change by the user writes it.
TEST(PrintScreenKeyOpensCaptureTool, TheStoredValueElseTheDefaultOfTheBuild) {
  struct Case {
    std::optional<std::uint32_t> value;
    std::uint32_t build;
    bool expected;
  } cases[] = {
      {std::nullopt, 19045, false},  // Windows 10 22H2
      {std::nullopt, 22000, false},  // Windows 11 21H2
      {std::nullopt, 22620, false},
      {std::nullopt, 22621, true},  // Windows 11 22H2
      {std::nullopt, 26100, true},  // 24H2
      {std::nullopt, 0, false},     // build unknown
      {0u, 26100, false},           // turned off by the user
      {1u, 26100, true},
      {1u, 19045, true},  // the setting of Windows 10's accessibility page
      {0u, 19045, false},
      {2u, 22621, true},  // any other value counts as on
  };
  for (const Case& c : cases)
    EXPECT_EQ(PrintScreenKeyOpensCaptureTool(c.value, c.build), c.expected)
        << (c.value ? std::to_string(*c.value) : "none") << " on " << c.build;
}
