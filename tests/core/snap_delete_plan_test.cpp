#include "util/SnapDeletePlan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Paths = std::vector<std::string>;

// The Recycle Bin where the volume has one; a question before anything goes for good; a name
// that may stand for another file is left alone.
TEST(SnapDeletePlan, SortsEachPathByWhereItCanGo) {
  const std::string lone =
      "C:\\Snaps\\a\xEF\xBF\xBD"
      "b.jpg";  // a lone surrogate, as the listing gave it
  const Paths paths = {"C:\\Snaps\\1.jpg", "\\\\nas\\snaps\\2.jpg", lone, "E:\\3.jpg", "C:\\Snaps\\4.jpg"};
  const SnapDeletePlan plan = PlanSnapDelete(paths, [](const std::string& path) { return path[0] == 'C'; });
  EXPECT_EQ(plan.toRecycleBin, (Paths{"C:\\Snaps\\1.jpg", "C:\\Snaps\\4.jpg"}));
  EXPECT_EQ(plan.forGood, (Paths{"\\\\nas\\snaps\\2.jpg", "E:\\3.jpg"}));
  EXPECT_EQ(plan.refused, (Paths{lone}));
  EXPECT_FALSE(NameIsInexact("C:\\Snaps\\\xE6\x88\xAA\xE5\x9B\xBE.jpg"));
}

TEST(SnapDeletePlan, QuestionsNameEveryFileByItsFullPath) {
  EXPECT_EQ(RecycleQuestion({"C:\\Snaps\\1.jpg"}),
            "Move this screenshot to the Recycle Bin?\r\n\r\nC:\\Snaps\\1.jpg");
  EXPECT_EQ(
      DeleteForGoodQuestion({"\\\\nas\\2.jpg", "E:\\3.jpg"}),
      "These 2 screenshots cannot go to the Recycle Bin (a network share or a removable drive has none). "
      "Delete them for good, with no way back?\r\n\r\n\\\\nas\\2.jpg\r\nE:\\3.jpg");
  Paths many;
  for (int i = 1; i <= 12; ++i) many.push_back("C:\\s\\" + std::to_string(i) + ".jpg");
  const std::string question = RecycleQuestion(many);
  EXPECT_EQ(question.rfind("Move these 12 screenshots to the Recycle Bin?", 0), 0u);
  EXPECT_NE(question.find("C:\\s\\10.jpg\r\n... and 2 more"), std::string::npos) << question;
  EXPECT_EQ(question.find("11.jpg"), std::string::npos);
}

TEST(SnapDeleteOutcomeText, SaysWhatBecameOfTheFilesCounted) {
  struct Case {
    SnapDeleteOutcome outcome;
    std::string expected;
  } cases[] = {
      {{1, 0, 0, 0, 0}, "Moved 1 screenshot to the Recycle Bin"},
      {{3, 0, 0, 0, 0}, "Moved 3 screenshots to the Recycle Bin"},
      {{0, 2, 0, 0, 0}, "Deleted 2 screenshots for good"},
      {{0, 0, 1, 0, 0}, "Kept 1 screenshot"},
      {{0, 0, 0, 1, 0}, "1 screenshot could not be deleted"},
      {{2, 1, 1, 1, 0},
       "Moved 2 screenshots to the Recycle Bin, deleted 1 for good, kept 1, 1 could not be deleted"},
      {{0, 0, 0, 0, 1},
       "Left 1 screenshot alone: its name holds characters Windows gave Glimpso only in part; delete it in "
       "Explorer"},
      {{1, 0, 0, 0, 2},
       "Moved 1 screenshot to the Recycle Bin, left 2 alone: their names hold characters Windows gave "
       "Glimpso only in part; delete them in Explorer"},
      {{}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SnapDeleteOutcomeText(c.outcome), c.expected);
}

// What the shell's report on one file says became of it, and what is told without a report.
TEST(RecycleResultOf, TheShellsReportDecidesAndNothingIsCalledMovedUnlessItSaysSo) {
  constexpr std::uint32_t kBin = kTsfDeleteRecycleIfPossible;
  constexpr auto kHr = [](std::uint32_t hr) { return static_cast<std::int32_t>(hr); };
  using R = RecycleResult;
  const struct Case {
    const char* what;
    std::optional<ShellDeleteReport> report;
    bool stillThere, aborted;
    R expected;
  } cases[] = {
      {"in the bin", ShellDeleteReport{kBin, 0, true}, false, false, R::Recycled},
      {"in the bin, other flags beside", ShellDeleteReport{kBin | 0x1, 0, true}, false, false, R::Recycled},
      {"too large for the bin: for good after the warning", ShellDeleteReport{0, 0, false}, false, false,
       R::Deleted},
      {"bin flag but no item in it", ShellDeleteReport{kBin, 0, false}, false, false, R::Deleted},
      {"an item but no bin flag", ShellDeleteReport{0, 0, true}, false, false, R::Deleted},
      {"no to the warning", ShellDeleteReport{kBin, kHr(0x80270000), false}, true, true, R::Kept},
      {"cancelled", ShellDeleteReport{kBin, kHr(0x800704C7), false}, true, false, R::Kept},
      {"aborted", ShellDeleteReport{kBin, kHr(0x80004004), false}, true, false, R::Kept},
      {"skipped by the user", ShellDeleteReport{kBin, kHr(0x00270005), false}, true, false, R::Kept},
      {"access denied", ShellDeleteReport{kBin, kHr(0x80070005), false}, true, false, R::Failed},
      {"a sharing violation with an item named", ShellDeleteReport{kBin, kHr(0x80070020), true}, true, false,
       R::Failed},
      {"success said, file still there", ShellDeleteReport{kBin, 0, true}, true, false, R::Failed},
      {"no report, aborted, file there", std::nullopt, true, true, R::Kept},
      {"no report, file there", std::nullopt, true, false, R::Failed},
      {"no report, file gone", std::nullopt, false, false, R::Deleted},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RecycleResultOf(c.report, c.stillThere, c.aborted), c.expected) << c.what;
}
