#include "util/Reg.h"

#include <windows.h>

#include <sddl.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/ApplicationTitle.h"
#include "base/Exception.h"
#include "vcl/Handles.h"

namespace {

// Each test keeps its values under a key of its own (tests run in parallel), never under
// Software\Glimpso, and removes that key again.
class RegStore : public ::testing::Test {
 protected:
  void SetUp() override {
    keyName_ =
        std::string("GlimpsoRegTest_") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    keyPath_ = "Software\\" + keyName_;
    vcl::SetApplicationTitle(keyName_ + " - unit");
    RemoveKey();
  }
  void TearDown() override {
    SetKeyDacl("D:P(A;;KA;;;WD)");  // in case a test left it read-only
    RemoveKey();
  }

  void RemoveKey() { RegDeleteTreeA(HKEY_CURRENT_USER, keyPath_.c_str()); }
  bool KeyExists() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, keyPath_.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
  }
  // Stores a value as another program (or a hand edit) might have.
  void PutRaw(const std::string& name, DWORD type, const void* data, DWORD size) {
    HKEY created = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, keyPath_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                              &created, nullptr),
              ERROR_SUCCESS);
    vcl::UniqueKey key(created);
    ASSERT_EQ(RegSetValueExA(key.get(), name.c_str(), 0, type, static_cast<const BYTE*>(data), size),
              ERROR_SUCCESS);
  }
  void PutSz(const std::string& name, const std::string& text, DWORD type = REG_SZ) {
    PutRaw(name, type, text.c_str(), static_cast<DWORD>(text.size() + 1));
  }
  struct Raw {
    DWORD type = REG_NONE;
    std::string bytes;
  };
  Raw GetRaw(const std::string& name) {
    Raw raw;
    DWORD size = 0;
    EXPECT_EQ(RegGetValueA(HKEY_CURRENT_USER, keyPath_.c_str(), name.c_str(), RRF_RT_ANY | RRF_NOEXPAND,
                           &raw.type, nullptr, &size),
              ERROR_SUCCESS);
    raw.bytes.resize(size);
    EXPECT_EQ(RegGetValueA(HKEY_CURRENT_USER, keyPath_.c_str(), name.c_str(), RRF_RT_ANY | RRF_NOEXPAND,
                           &raw.type, raw.bytes.data(), &size),
              ERROR_SUCCESS);
    raw.bytes.resize(size);
    return raw;
  }
  void SetKeyDacl(const char* sddl) {
    HKEY opened = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, keyPath_.c_str(), 0, WRITE_DAC, &opened) != ERROR_SUCCESS) return;
    vcl::UniqueKey key(opened);
    PSECURITY_DESCRIPTOR sd = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl, SDDL_REVISION_1, &sd, nullptr));
    EXPECT_EQ(RegSetKeySecurity(key.get(), DACL_SECURITY_INFORMATION, sd), ERROR_SUCCESS);
    LocalFree(sd);
  }

  std::string keyName_;
  std::string keyPath_;
};

TEST_F(RegStore, FirstRunReadsDefaultsWithoutCreatingTheKeyAndTheFirstWriteCreatesIt) {
  EXPECT_EQ(Reg::GetString("Folder", "C:\\Snaps\\"), "C:\\Snaps\\");
  EXPECT_EQ(Reg::GetInt("JpgQuality", 90), 90);
  EXPECT_TRUE(Reg::GetBool("SoundsCheck", true));
  EXPECT_FALSE(Reg::GetBool("SaveHalfSize", false));
  EXPECT_FALSE(KeyExists());

  EXPECT_TRUE(Reg::SetInt("JpgQuality", 75));
  EXPECT_TRUE(KeyExists());
  EXPECT_EQ(Reg::GetInt("JpgQuality", 90), 75);
  EXPECT_EQ(Reg::GetString("Prefix", "Snap"), "Snap");  // a missing value in an existing key
}

TEST_F(RegStore, WritesEveryKindAsAStringWithItsTerminatingNull) {
  ASSERT_TRUE(Reg::SetString("Overlay", "Hello"));
  ASSERT_TRUE(Reg::SetString("Empty", ""));
  ASSERT_TRUE(Reg::SetInt("Monitor", -1));
  ASSERT_TRUE(Reg::SetBool("FsimEnable", true));
  ASSERT_TRUE(Reg::SetBool("FsimLatLon", false));
  const struct {
    const char* name;
    std::string bytes;
  } expected[] = {{"Overlay", std::string("Hello\0", 6)},
                  {"Empty", std::string("\0", 1)},
                  {"Monitor", std::string("-1\0", 3)},
                  {"FsimEnable", std::string("true\0", 5)},
                  {"FsimLatLon", std::string("false\0", 6)}};
  for (const auto& e : expected) {
    const Raw raw = GetRaw(e.name);
    EXPECT_EQ(raw.type, static_cast<DWORD>(REG_SZ)) << e.name;
    EXPECT_EQ(raw.bytes, e.bytes) << e.name;
  }
}

TEST_F(RegStore, EveryKindRoundTrips) {
  const std::string longText(100000, 'x');  // far beyond any first guess of a buffer
  for (const std::string& text :
       {std::string(), std::string("C:\\Users\\me\\Snaps\\"), std::string(" padded "), std::string("%PATH%"),
        std::string("caf\xc3\xa9"), std::string("D:\\\xd0\xa1\xd0\xbd\xd0\xb8\xd0\xbc\xd0\xba\xd0\xb8"),
        std::string("\xe6\x88\xaa\xe5\x9b\xbe"), longText}) {  // UTF-8: café, D:\Снимки, 截图
    ASSERT_TRUE(Reg::SetString("Text", text));
    EXPECT_EQ(Reg::GetString("Text", "default"), text);
  }
  for (std::int32_t v : {0, 1, -1, 25, 100, INT32_MAX, INT32_MIN}) {
    ASSERT_TRUE(Reg::SetInt("Int", v));
    EXPECT_EQ(Reg::GetInt("Int", 12345), v);
  }
  for (bool v : {true, false}) {
    ASSERT_TRUE(Reg::SetBool("Bool", v));
    EXPECT_EQ(Reg::GetBool("Bool", !v), v);
  }
}

TEST_F(RegStore, StoredTextsDecodeOnlyWhenValid) {
  const struct {
    const char* stored;
    std::int32_t asInt;  // default 7
    bool asBool;         // default true, and default false below
    bool boolIsDefault;
  } cases[] = {
      {"", 7, true, true},           {"abc", 7, true, true}, {"-1", -1, true, true},
      {"2147483648", 7, true, true}, {"42", 42, true, true}, {"TRUE", 7, true, false},
      {"False", 7, false, false},    {"1", 1, true, true},   {"yes", 7, true, true},
      {" true", 7, true, true},
  };
  for (const auto& c : cases) {
    PutSz("Value", c.stored);
    EXPECT_EQ(Reg::GetString("Value", "default"), c.stored);
    EXPECT_EQ(Reg::GetInt("Value", 7), c.asInt) << "'" << c.stored << "'";
    EXPECT_EQ(Reg::GetBool("Value", true), c.asBool) << "'" << c.stored << "'";
    EXPECT_EQ(Reg::GetBool("Value", false), c.boolIsDefault ? false : c.asBool) << "'" << c.stored << "'";
  }
}

TEST_F(RegStore, ValuesThatAreNotStringsReadAsTheDefault) {
  const DWORD number = 1;
  PutRaw("Dword", REG_DWORD, &number, sizeof number);
  PutRaw("Binary", REG_BINARY, "true", 4);
  PutRaw("Multi", REG_MULTI_SZ, "true\0\0", 6);
  for (const char* name : {"Dword", "Binary", "Multi"}) {
    EXPECT_EQ(Reg::GetString(name, "default"), "default") << name;
    EXPECT_EQ(Reg::GetInt(name, 7), 7) << name;
    EXPECT_FALSE(Reg::GetBool(name, false)) << name;
  }
}

TEST_F(RegStore, ValueWithoutDataReadsAsEmptyTextWhateverItsType) {
  PutRaw("Sz", REG_SZ, nullptr, 0);
  PutRaw("Dword", REG_DWORD, nullptr, 0);
  PutRaw("Binary", REG_BINARY, nullptr, 0);
  for (const char* name : {"Sz", "Dword", "Binary"}) {
    EXPECT_EQ(Reg::GetString(name, "default"), "") << name;
    EXPECT_EQ(Reg::GetInt(name, 7), 7) << name;  // empty text is no number
  }
}

TEST_F(RegStore, ExpandableTextIsTakenLiterallyAndTextEndsAtItsFirstNull) {
  PutSz("Expand", "%PATH%\\snaps", REG_EXPAND_SZ);
  EXPECT_EQ(Reg::GetString("Expand", "default"), "%PATH%\\snaps");
  PutRaw("Embedded", REG_SZ, "abc\0def", 8);
  EXPECT_EQ(Reg::GetString("Embedded", "default"), "abc");
  PutRaw("Unterminated", REG_SZ, "90", 2);
  EXPECT_EQ(Reg::GetInt("Unterminated", 7), 90);
}

TEST_F(RegStore, TitleWithADashUsesTheKeyOfTheNameAlone) {
  vcl::SetApplicationTitle("  " + keyName_ + " - beta build");
  ASSERT_TRUE(Reg::SetString("Prefix", "Desk"));
  vcl::SetApplicationTitle(keyName_);
  EXPECT_EQ(Reg::GetString("Prefix", "Snap"), "Desk");
  EXPECT_EQ(GetRaw("Prefix").bytes, std::string("Desk\0", 5));
}

TEST_F(RegStore, EmptyKeyNameRaisesTheMessageOfTheTextOperation) {
  const auto expectError = [](const std::function<void()>& call, const char* message) {
    try {
      call();
      ADD_FAILURE() << "no error, expected " << message;
    } catch (const vcl::Exception& e) {
      EXPECT_STREQ(e.what(), message);
    }
  };
  for (const char* title : {"", " - Glimpso"}) {
    vcl::SetApplicationTitle(title);
    expectError([] { Reg::GetString("Overlay", ""); }, "Reg::GetString: Application title must be set");
    expectError([] { Reg::GetInt("Monitor", 0); }, "Reg::GetString: Application title must be set");
    expectError([] { Reg::GetBool("SoundsCheck", true); }, "Reg::GetString: Application title must be set");
    expectError([] { Reg::SetString("Overlay", ""); }, "Reg::SetString: Application title must be set");
    expectError([] { Reg::SetInt("Monitor", 0); }, "Reg::SetString: Application title must be set");
    expectError([] { Reg::SetBool("SoundsCheck", true); }, "Reg::SetString: Application title must be set");
  }
}

TEST_F(RegStore, ReadOnlyKeyCountsAsMissingAndRefusesWrites) {
  PutSz("Overlay", "stored");
  SetKeyDacl("D:P(A;;KR;;;WD)");  // everyone may read, nobody may change
  EXPECT_EQ(Reg::GetString("Overlay", "default"), "default");
  EXPECT_FALSE(Reg::SetString("Overlay", "new"));
  EXPECT_FALSE(Reg::SetBool("SoundsCheck", true));
  EXPECT_EQ(GetRaw("Overlay").bytes, std::string("stored\0", 7));
}

TEST_F(RegStore, KeyThatCannotBeCreatedGivesFalse) {
  vcl::SetApplicationTitle("GlimpsoRegTest_" +
                           std::string(300, 'x'));  // beyond the 255 characters of a key name
  EXPECT_FALSE(Reg::SetString("Overlay", "text"));
  EXPECT_FALSE(Reg::SetInt("Monitor", 1));
  EXPECT_EQ(Reg::GetString("Overlay", "default"), "default");
}

}  // namespace
