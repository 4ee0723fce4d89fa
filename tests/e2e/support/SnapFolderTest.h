#pragma once

#include <gtest/gtest.h>

#include <string>

#include "e2e/support/GlimpsoProcess.h"
#include "e2e/support/TestFiles.h"

namespace e2e {

// A test whose Glimpso saves into a folder of its own with quiet settings and the prefix "Desk";
// the settings are cleared afterwards.
class SnapFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { PresetQuietSettings(folder.Path(), "Desk"); }
  void TearDown() override { GlimpsoRegistry::Clear(); }

  // The full name of today's capture of that number: "<folder>\Desk-2026-dec-16-001.jpg".
  std::string SnapName(int number) const;

  TempFolder folder;
};

}  // namespace e2e
