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
  std::vector<std::string> asked;
  const SnapDeletePlan plan = PlanSnapDelete(
      paths, [](const std::string& path) { return path.substr(0, path.find('\\', 2) + 1); },
      [&](const std::string& volume) {
        asked.push_back(volume);
        return volume == "C:\\";
      });
  EXPECT_EQ(asked, (Paths{"C:\\", "\\\\nas\\", "E:\\"})) << "each volume's bin asked for once";
  EXPECT_EQ(plan.toRecycleBin, (Paths{"C:\\Snaps\\1.jpg", "C:\\Snaps\\4.jpg"}));
  EXPECT_EQ(plan.forGood, (Paths{"\\\\nas\\snaps\\2.jpg", "E:\\3.jpg"}));
  EXPECT_EQ(plan.refused, (Paths{lone}));
  EXPECT_FALSE(NameIsInexact("C:\\Snaps\\\xE6\x88\xAA\xE5\x9B\xBE.jpg"));
}

TEST(SnapDeletePlan, QuestionsNameEveryFileByItsFullPath) {
  EXPECT_EQ(RecycleQuestion({"C:\\Snaps\\1.jpg"}),
            "Move this screenshot to the Recycle Bin?\r\n\r\nC:\\Snaps\\1.jpg");
  EXPECT_EQ(DeleteForGoodQuestion({"\\\\nas\\2.jpg", "E:\\3.jpg"}),
            "These 2 screenshots cannot go to the Recycle Bin (a network share or a removable drive has "
            "none, or its bin "
            "is switched off). "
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
  constexpr auto kHr = [](std::uint32_t hr) { return static_cast<std::int32_t>(hr); };
  using R = RecycleResult;
  const struct Case {
    const char* what;
    std::optional<ShellDeleteReport> report;
    bool stillThere, aborted;
    R expected;
  } cases[] = {
      {"in the bin: the shell names its new item", ShellDeleteReport{0, true}, false, false, R::Recycled},
      {"for good (too large for the bin, after the warning): no new item", ShellDeleteReport{0, false}, false,
       false, R::Deleted},
      {"gone after another success code", ShellDeleteReport{kHr(0x00270001), true}, false, false,
       R::Recycled},
      {"gone after another success code, no item", ShellDeleteReport{kHr(0x00270001), false}, false, false,
       R::Deleted},
      {"no to the warning", ShellDeleteReport{kHr(0x80270000), false}, true, true, R::Kept},
      {"cancelled", ShellDeleteReport{kHr(0x800704C7), false}, true, false, R::Kept},
      {"aborted", ShellDeleteReport{kHr(0x80004004), false}, true, false, R::Kept},
      {"skipped by the user", ShellDeleteReport{kHr(0x00270005), false}, true, false, R::Kept},
      {"access denied", ShellDeleteReport{kHr(0x80070005), false}, true, false, R::Failed},
      {"a sharing violation with an item named", ShellDeleteReport{kHr(0x80070020), true}, true, false,
       R::Failed},
      {"S_OK said, file still there", ShellDeleteReport{0, true}, true, false, R::Failed},
      {"no report, aborted, file there (after the user's Cancel)", std::nullopt, true, true, R::Kept},
      {"no report, file there", std::nullopt, true, false, R::Failed},
      {"no report, file gone", std::nullopt, false, false, R::Deleted},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RecycleResultOf(c.report, c.stillThere, c.aborted), c.expected) << c.what;
}

// "Remove files immediately when deleted", or a bin of no size: the shell would delete for good.
TEST(RecycleBinTakesFiles, UnlessSwitchedOffOrOfNoSize) {
  const struct Case {
    std::optional<std::uint32_t> nukeOnDelete, maxCapacity;
    bool takes;
  } cases[] = {
      {std::nullopt, std::nullopt, true},  // never set: Windows' default bin
      {0u, 10240u, true},
      {1u, 10240u, false},
      {0u, 0u, false},
      {std::nullopt, 0u, false},
      {1u, std::nullopt, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RecycleBinTakesFiles(c.nukeOnDelete, c.maxCapacity), c.takes)
        << c.nukeOnDelete.value_or(99) << " " << c.maxCapacity.value_or(99);
}

// Without the shell's reports, the bin's growth tells how many went there.
TEST(SplitGoneByBinCount, AsManyRecycledAsTheBinGrew) {
  const struct Case {
    int gone;
    long long before, after;
    int recycled, deleted;
  } cases[] = {
      {3, 10, 13, 3, 0}, {3, 10, 10, 0, 3},
      {3, 10, 11, 1, 2}, {3, 10, 20, 3, 0},  // another program added too
      {3, -1, 13, 0, 3},                     // the bin could not be counted
      {3, 10, 9, 0, 3},                      // emptied meanwhile
      {0, 10, 13, 0, 0},
  };
  for (const Case& c : cases) {
    const GoneFiles split = SplitGoneByBinCount(c.gone, c.before, c.after);
    EXPECT_EQ(split.recycled, c.recycled) << c.gone << " " << c.before << " " << c.after;
    EXPECT_EQ(split.deleted, c.deleted) << c.gone << " " << c.before << " " << c.after;
  }
}
