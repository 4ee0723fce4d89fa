#include "simulator/LinkPlan.h"

#include <gtest/gtest.h>

namespace {

// In Automatic mode an X-Plane that did not answer is left alone for a minute; chosen, it is
// asked every time; FSUIPC is asked unless X-Plane alone is chosen.
TEST(LinkPlan, AnXPlaneThatDidNotAnswerRestsAMinuteInAutomaticModeOnly) {
  using enum SimulatorChoice;
  EXPECT_TRUE(LinkPlan::AskFsuipc(Automatic));
  EXPECT_TRUE(LinkPlan::AskFsuipc(Fsuipc));
  EXPECT_FALSE(LinkPlan::AskFsuipc(XPlane));

  LinkPlan plan;
  EXPECT_TRUE(plan.AskXPlane(Automatic, 1000));
  EXPECT_FALSE(plan.AskXPlane(Fsuipc, 1000));
  plan.XPlaneAsked(false, 1000);
  const struct {
    SimulatorChoice choice;
    std::uint64_t nowMs;
    bool asked;
  } after[] = {
      {Automatic, 1000, false}, {Automatic, 60999, false}, {XPlane, 2000, true}, {Fsuipc, 2000, false},
      {Automatic, 61000, true}, {Automatic, 500, true},  // a clock that went back: ask
  };
  for (const auto& c : after) EXPECT_EQ(plan.AskXPlane(c.choice, c.nowMs), c.asked) << c.nowMs;

  // An answer ends the rest at once.
  plan.XPlaneAsked(true, 2000);
  EXPECT_TRUE(plan.AskXPlane(Automatic, 2001));
}

}  // namespace
