#include "imaging/StdioFile.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "vcl/WideText.h"

// A snapshot that the preview or the viewer is reading can still be deleted or sent to the
// Recycle Bin (a rename): the reader keeps what it opened.
TEST(OpenForReading, LetsOthersDeleteOrRenameTheFileMeanwhile) {
  wchar_t temp[MAX_PATH];
  ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
  const std::string base = vcl::FromWide(temp) + "glimpso-share-" + std::to_string(GetCurrentProcessId());
  for (const bool rename : {false, true}) {
    const std::string path = base + (rename ? "-r.jpg" : "-d.jpg");
    const HANDLE created =
        CreateFileW(vcl::ToWide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(created, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(created, "abc", 3, &written, nullptr);
    CloseHandle(created);

    imaging::StdioFile file = imaging::OpenForReading(path);
    ASSERT_TRUE(file);
    const std::wstring moved = vcl::ToWide(path + ".moved");
    const bool gone = rename ? MoveFileW(vcl::ToWide(path).c_str(), moved.c_str()) != 0
                             : DeleteFileW(vcl::ToWide(path).c_str()) != 0;
    EXPECT_TRUE(gone) << path << ": error " << GetLastError();
    char bytes[4] = {};
    EXPECT_EQ(std::fread(bytes, 1, 3, file.get()), 3u) << "the reader goes on";
    file.reset();
    DeleteFileW(vcl::ToWide(path).c_str());
    DeleteFileW(moved.c_str());
  }
  EXPECT_FALSE(imaging::OpenForReading(base + "-none.jpg")) << "a missing file opens nothing";
}
