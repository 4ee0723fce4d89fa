#include "util/SnapListing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Names = std::vector<std::string>;

// A capture saved while the folder was read joins the list once, whether or not the reading
// found it; what was saved elsewhere does not.
TEST(SnapListing, AddsTheSnapshotsSavedMeanwhileOnce) {
  struct Case {
    std::string folder;
    Names saved;
    Names expected;
  };
  const Case cases[] = {
      {"C:\\Snaps", {"C:\\Snaps\\Desk-003.jpg"}, {"Desk-001.jpg", "Desk-002.jpg", "Desk-003.jpg"}},
      {"C:\\Snaps\\", {"C:\\Snaps\\Desk-003.jpg"}, {"Desk-001.jpg", "Desk-002.jpg", "Desk-003.jpg"}},
      {"C:\\Snaps", {"C:\\Snaps\\Desk-002.jpg"}, {"Desk-001.jpg", "Desk-002.jpg"}},  // the reading found it
      {"C:\\Snaps",
       {"C:\\Snaps\\Desk-004.jpg", "C:\\Snaps\\Desk-003.jpg", "C:\\Snaps\\Desk-004.jpg"},
       {"Desk-001.jpg", "Desk-002.jpg", "Desk-004.jpg", "Desk-003.jpg"}},
      {"C:\\Snaps", {"C:\\Other\\Desk-003.jpg"}, {"Desk-001.jpg", "Desk-002.jpg"}},
      {"C:\\Snaps", {"C:\\SnapsOld\\Desk-003.jpg"}, {"Desk-001.jpg", "Desk-002.jpg"}},
      {"C:\\Snaps", {"C:\\Snaps\\Below\\Desk-003.jpg"}, {"Desk-001.jpg", "Desk-002.jpg"}},
      {"C:\\Snaps", {"C:\\Snaps\\"}, {"Desk-001.jpg", "Desk-002.jpg"}},
  };
  for (const Case& c : cases) {
    SnapListing listing{c.folder, {"Desk-001.jpg", "Desk-002.jpg"}};
    AddSavedMeanwhile(listing, c.saved);
    EXPECT_EQ(listing.names, c.expected) << c.folder << " " << c.saved.front();
  }
}
