#include "forms/UnloadAnswer.h"

#include <gtest/gtest.h>

namespace {

TEST(UnloadAnswer, TheInstallersRequestIsTakenOnlyWithNothingUnderWay) {
  const struct {
    const char* what;
    UnderWay underWay;
    bool taken;
  } cases[] = {
      {"idle", {}, true},
      {"a picture waits", {1, 0, false}, false},
      {"a question is open", {0, 1, false}, false},
      {"a Delete runs, its shell dialogs owned by the main window", {0, 0, true}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(TakesUnloadRequest(c.underWay), c.taken) << c.what;
}

}  // namespace
