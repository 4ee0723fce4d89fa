// This binary carries the program's manifest (Manifest.rc), so that it sees the monitors as the
// program does. Check that the loader found and understood it: a manifest setting in a wrong
// namespace, or a misspelt dependency, is ignored without a word.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::wstring ManifestSetting(const wchar_t* nameSpace, const wchar_t* name) {
  wchar_t value[256] = {};
  SIZE_T written = 0;
  if (!QueryActCtxSettingsW(0, nullptr, nameSpace, name, value, 256, &written)) return L"(none)";
  return value;
}

TEST(ApplicationManifest, DeclaresPerMonitorDpiAwareness) {
  EXPECT_EQ(ManifestSetting(L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness"),
            L"PerMonitorV2, PerMonitor");
  EXPECT_EQ(ManifestSetting(L"http://schemas.microsoft.com/SMI/2005/WindowsSettings", L"dpiAware"),
            L"true/pm");
}

TEST(ApplicationManifest, MakesTheProcessPerMonitorDpiAware) {
  // Wine treats every process as per-monitor aware; on Windows this shows the manifest at work.
  using GetContext = DPI_AWARENESS_CONTEXT(WINAPI*)();
  using GetAwareness = DPI_AWARENESS(WINAPI*)(DPI_AWARENESS_CONTEXT);
  HMODULE user32 = GetModuleHandleA("user32.dll");
  const auto getContext = reinterpret_cast<GetContext>(
      reinterpret_cast<void*>(GetProcAddress(user32, "GetThreadDpiAwarenessContext")));
  const auto getAwareness = reinterpret_cast<GetAwareness>(
      reinterpret_cast<void*>(GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
  if (!getContext || !getAwareness) GTEST_SKIP() << "DPI awareness contexts came with Windows 10 1607";
  EXPECT_EQ(getAwareness(getContext()), DPI_AWARENESS_PER_MONITOR_AWARE);
}

TEST(ApplicationManifest, BringsCommonControlsVersion6) {
  ACTCTX_SECTION_KEYED_DATA data{};
  data.cbSize = sizeof data;
  EXPECT_TRUE(FindActCtxSectionStringW(0, nullptr, ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION,
                                       L"comctl32.dll", &data))
      << "comctl32.dll is not redirected to the side-by-side version 6";
}

TEST(ApplicationManifest, NamesWindows7To11) {
  std::vector<unsigned char> buffer(4096);
  SIZE_T size = 0;
  // The process default context: the exe's manifest.
  ASSERT_TRUE(QueryActCtxW(0, nullptr, nullptr, CompatibilityInformationInActivationContext, buffer.data(),
                           buffer.size(), &size))
      << GetLastError();
  buffer.resize(size);
  // The element layout grew over the Windows versions; look for the identifiers themselves.
  const GUID windows7 = {0x35138b9a, 0x5d96, 0x4fbd, {0x8e, 0x2d, 0xa2, 0x44, 0x02, 0x25, 0xf9, 0x3a}};
  const GUID windows8 = {0x4a2f28e3, 0x53b9, 0x4441, {0xba, 0x9c, 0xd6, 0x9d, 0x4a, 0x4a, 0x6e, 0x38}};
  const GUID windows81 = {0x1f676c76, 0x80e1, 0x4239, {0x95, 0xbb, 0x83, 0xd0, 0xf6, 0xd0, 0xda, 0x78}};
  const GUID windows10 = {0x8e0f7a12, 0xbfb3, 0x4fe8, {0xb9, 0xa5, 0x48, 0xfd, 0x50, 0xa1, 0x5a, 0x9a}};
  for (const GUID& os : {windows7, windows8, windows81, windows10}) {
    const auto* id = reinterpret_cast<const unsigned char*>(&os);
    const bool named = std::search(buffer.begin(), buffer.end(), id, id + sizeof os) != buffer.end();
    EXPECT_TRUE(named) << "missing supportedOS " << std::hex << os.Data1;
  }
}

}  // namespace
