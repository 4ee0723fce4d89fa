#include "util/SystemSettings.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

const wchar_t kStartupApproved[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";

// What Task Manager writes when the user switches a program off: 03, three zero bytes, the time.
const std::vector<std::uint8_t> kSwitchedOff = {0x03, 0,    0,    0,    0x10, 0x8c,
                                                0x2f, 0x4e, 0x1b, 0x5d, 0xdb, 0x01};

class StartWithWindows : public ::testing::Test {
 protected:
  void SetUp() override { Clean(); }
  void TearDown() override { Clean(); }

  static void Clean() {
    SystemSettings::SetStartWithWindows(false);
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kStartupApproved, L"Glimpso");
  }
  static void SwitchOffAsTaskManagerDoes() {
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kStartupApproved, L"Glimpso", REG_BINARY,
                              kSwitchedOff.data(), static_cast<DWORD>(kSwitchedOff.size())),
              ERROR_SUCCESS);
  }
  static std::vector<std::uint8_t> ApprovalBytes() {
    std::vector<std::uint8_t> bytes(64);
    DWORD size = static_cast<DWORD>(bytes.size());
    if (RegGetValueW(HKEY_CURRENT_USER, kStartupApproved, L"Glimpso", RRF_RT_REG_BINARY, nullptr,
                     bytes.data(), &size) != ERROR_SUCCESS)
      return {};
    bytes.resize(size);
    return bytes;
  }
};

TEST_F(StartWithWindows, TheBoxFollowsTaskManagerAndTickingSwitchesItOnThere) {
  ASSERT_TRUE(SystemSettings::SetStartWithWindows(true));
  EXPECT_TRUE(SystemSettings::StartsWithWindows());
  EXPECT_TRUE(ApprovalBytes().empty()) << "nothing to switch on: the key stays as Windows left it";

  SwitchOffAsTaskManagerDoes();
  EXPECT_FALSE(SystemSettings::StartsWithWindows()) << "the Run value stays, but Windows will not start it";

  ASSERT_TRUE(SystemSettings::SetStartWithWindows(true));
  EXPECT_TRUE(SystemSettings::StartsWithWindows());
  const std::vector<std::uint8_t> bytes = ApprovalBytes();
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes[0], 0x02);
}

}  // namespace
