#pragma once

#include <filesystem>
#include <string>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

#include <gtest/gtest.h>

namespace testsupport {

// A folder under the system's temporary folder that no other test, and no other run of the same
// test, uses at the same time: named after the test and the process (a test's own address is
// the same in two processes more often than not, two CI runs on one machine included).
inline std::filesystem::path UniqueTempFolder(const std::string& stem) {
#ifdef _WIN32
  const int process = _getpid();
#else
  const int process = static_cast<int>(getpid());
#endif
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  return std::filesystem::temp_directory_path() /
         (stem + "-" + (test ? test->name() : "none") + "-" + std::to_string(process));
}

}  // namespace testsupport
