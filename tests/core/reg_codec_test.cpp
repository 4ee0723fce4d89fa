#include "util/RegCodec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "base/Exception.h"

namespace {

TEST(RegKeyName, IsTheTitleBeforeTheFirstDashWithoutBlanks) {
  const struct {
    std::string title;
    std::string key;
  } cases[] = {
      {"Glimpso", "Glimpso"},         {"Glimpso - snapshot tool", "Glimpso"},     {"Glimpso-a-b", "Glimpso"},
      {"  Glimpso\t\r\n", "Glimpso"}, {"\x01Glimpso Pro\x1f - x", "Glimpso Pro"},  // inner blanks stay
      {"Glimpso\x7f", "Glimpso"},
  };
  for (const auto& c : cases) EXPECT_EQ(Reg::KeyName(c.title, "Reg::GetString"), c.key) << c.title;
  EXPECT_EQ(Reg::KeyPath("Glimpso - x", "Reg::GetString"), "Software\\Glimpso");
}

TEST(RegKeyName, EmptyNameRaisesTheCallersMessage) {
  for (const std::string& title :
       std::vector<std::string>{"", "   ", "-Glimpso", " \t- Glimpso", std::string("\0\0", 2)}) {
    try {
      Reg::KeyName(title, "Reg::SetString");
      ADD_FAILURE() << "no error for title '" << title << "'";
    } catch (const vcl::Exception& e) {
      EXPECT_STREQ(e.what(), "Reg::SetString: Application title must be set");
    }
  }
}

TEST(RegInt, WritesPlainDecimal) {
  EXPECT_EQ(Reg::FormatInt(0), "0");
  EXPECT_EQ(Reg::FormatInt(90), "90");
  EXPECT_EQ(Reg::FormatInt(-1), "-1");
  EXPECT_EQ(Reg::FormatInt(std::numeric_limits<std::int32_t>::max()), "2147483647");
  EXPECT_EQ(Reg::FormatInt(std::numeric_limits<std::int32_t>::min()), "-2147483648");
}

TEST(RegInt, ReadsOnlyA32BitSignedDecimal) {
  const struct {
    const char* text;
    std::optional<std::int32_t> value;
  } cases[] = {
      {"", std::nullopt},
      {"abc", std::nullopt},
      {"0", 0},
      {"-1", -1},
      {"90", 90},
      {"007", 7},
      {"-0", 0},
      {"2147483647", 2147483647},
      {"2147483648", std::nullopt},
      {"-2147483648", std::numeric_limits<std::int32_t>::min()},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"00000000000000000000042", 42},
      {"-", std::nullopt},
      {"--1", std::nullopt},
      {" 5", std::nullopt},
      {"5 ", std::nullopt},
      {"+5", std::nullopt},
      {"5x", std::nullopt},
      {"0x10", std::nullopt},
      {"$10", std::nullopt},
      {"1e3", std::nullopt},
      {"1.0", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(Reg::ParseInt(c.text), c.value) << "'" << c.text << "'";
  EXPECT_EQ(Reg::ParseInt(std::string("5\0", 2)), std::nullopt);
}

TEST(RegInt, EveryWrittenValueReadsBack) {
  for (std::int32_t v :
       {0, 1, -1, 25, 100, 1000000, std::numeric_limits<std::int32_t>::max(),
        std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min() + 1})
    EXPECT_EQ(Reg::ParseInt(Reg::FormatInt(v)), v);
}

TEST(RegBool, WritesLowerCaseAndReadsTheWholeWordInAnyCase) {
  EXPECT_EQ(Reg::FormatBool(true), "true");
  EXPECT_EQ(Reg::FormatBool(false), "false");
  const struct {
    const char* text;
    std::optional<bool> value;
  } cases[] = {
      {"true", true},          {"TRUE", true},          {"True", true},
      {"tRuE", true},          {"false", false},        {"FALSE", false},
      {"False", false},        {"", std::nullopt},      {"1", std::nullopt},
      {"0", std::nullopt},     {"yes", std::nullopt},   {"no", std::nullopt},
      {" true", std::nullopt}, {"true ", std::nullopt}, {"truex", std::nullopt},
      {"tru", std::nullopt},   {"t", std::nullopt},     {"falsehood", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(Reg::ParseBool(c.text), c.value) << "'" << c.text << "'";
}

}  // namespace
