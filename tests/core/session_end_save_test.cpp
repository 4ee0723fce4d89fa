#include "capture/SessionEndSave.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

struct SessionEndCase {
  const char* what;
  bool folderExists;
  std::string recovery;           // "" when Windows names none
  std::set<std::string> succeed;  // the saves that work: picture number and folder, "0F", "1R"
  std::string tries;              // every save tried, in order
  std::vector<int> records;       // the unsaved count as recorded, in order
  int lost;
};

// Two pictures wait; F is the user's folder, R the recovery folder.
TEST(SessionEndSave, EachPictureGoesToTheFolderThenTheRecoveryFolderAndTheRecordLeadsTheSaves) {
  const SessionEndCase cases[] = {
      {"folder works", true, "R", {"0F", "1F"}, "0F 1F ", {2, 1, 0}, 0},
      {"folder missing", false, "R", {"0R", "1R"}, "0R 1R ", {2, 1, 0}, 0},
      {"folder refuses: the rest straight to recovery", true, "R", {"0R", "1R"}, "0F 0R 1R ", {2, 1, 0}, 0},
      {"folder fails for the second only", true, "R", {"0F", "1R"}, "0F 1F 1R ", {2, 1, 0}, 0},
      {"both refuse", true, "R", {}, "0F 0R 1R ", {2}, 2},
      {"recovery full for the first, the second fits", false, "R", {"1R"}, "0R 1R ", {2, 1}, 1},
      {"no recovery folder named", false, "", {}, "", {2}, 2},
      {"folder fails, no recovery folder: tried again", true, "", {"1F"}, "0F 1F ", {2, 1}, 1},
  };
  for (const SessionEndCase& c : cases) {
    std::string tries;
    std::vector<int> records;
    const int lost = SaveAtTheSessionsEnd(
        2, {"F", c.folderExists, c.recovery},
        [&](std::size_t picture, const std::string& folder) {
          const std::string save = std::to_string(picture) + folder;
          tries += save + " ";
          // The record of both waiting is written before any picture is tried.
          EXPECT_FALSE(records.empty()) << c.what;
          return c.succeed.count(save) > 0;
        },
        [&](int unsaved) { records.push_back(unsaved); });
    EXPECT_EQ(tries, c.tries) << c.what;
    EXPECT_EQ(records, c.records) << c.what;
    EXPECT_EQ(lost, c.lost) << c.what;
  }
}

TEST(SessionEndSave, NothingWaitingLeavesNoRecord) {
  bool touched = false;
  EXPECT_EQ(SaveAtTheSessionsEnd(
                0, {"F", true, "R"}, [&](std::size_t, const std::string&) { return touched = true; },
                [&](int) { touched = true; }),
            0);
  EXPECT_FALSE(touched);
}

TEST(SessionEndSave, TheLossIsToldWithTheRecoveryFolder) {
  EXPECT_EQ(LostAtTheSessionsEndText(1, "C:\\Users\\a\\AppData\\Local\\Glimpso\\Recovered"),
            "1 picture could not be saved when Windows ended, neither into the folder nor into\r\n\r\n"
            "C:\\Users\\a\\AppData\\Local\\Glimpso\\Recovered\r\n\r\nIt is lost.");
  EXPECT_EQ(
      LostAtTheSessionsEndText(3, "R"),
      "3 pictures could not be saved when Windows ended, neither into the folder nor into\r\n\r\nR\r\n\r\n"
      "They are lost.");
}

}  // namespace
