/*
 * Checks the text form of a chosen capture button and how controller reports become presses. A
 * report lists the buttons down at a time in milliseconds. ButtonEdges compares it with the
 * earlier reports of one controller; ControllerPresses does this per handle and joins the
 * controller's identity to each press. The order of the reports matters, since each answer depends
 * on those before it.
 */
#include "capture/ControllerButton.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using Controllers::ButtonChoice;

TEST(ControllerButtonText, ReadsAndWritesBack) {
  const ButtonChoice stick{{0x046D, 0xC215}, 3};
  EXPECT_EQ(Controllers::CaptureButtonText(stick), "046D:C215 button 3");
  EXPECT_EQ(Controllers::CaptureButtonText({}), "");
  // Letter case and extra spaces do not matter, but each ID needs four hex digits and the button
  // must be 1 to 128 without a leading zero. Empty text parses to the default choice, which is
  // distinct from the nullopt of malformed text.
  struct Case {
    std::string text;
    std::optional<ButtonChoice> choice;
  } cases[] = {
      {"046D:C215 button 3", stick},
      {"  046d:c215   BUTTON   3 ", stick},
      {"", ButtonChoice{}},
      {"0000:0000 button 128", ButtonChoice{{0, 0}, 128}},
      {"046D:C215 button 129", std::nullopt},
      {"046D:C215 button 0", std::nullopt},
      {"046D:C215 button 03", std::nullopt},
      {"046D:C215 button", std::nullopt},
      {"046D:C215 button -1", std::nullopt},
      {"046D-C215 button 3", std::nullopt},
      {"46D:C215 button 3", std::nullopt},
      {"046D:C2G5 button 3", std::nullopt},
      {"046D:C215 knob 3", std::nullopt},
      {"046D:C215 button 3x", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(Controllers::ParseCaptureButton(c.text), c.choice) << c.text;
}

// Reports of one controller, each with the time and the buttons down, and the presses each gives.
TEST(ButtonEdges, OnePressPerPushAcrossBounceAndHold) {
  struct Step {
    std::uint64_t ms;
    std::vector<int> down;
    // Ascending, whatever order the report has: 7 and 2 down together give 2, 7.
    std::vector<int> presses;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
  } cases[] = {
      {"a push and release", {{0, {}, {}}, {100, {3}, {3}}, {180, {}, {}}}},
      {"held: the reports repeat it", {{0, {}, {}}, {10, {3}, {3}}, {20, {3}, {}}, {5000, {3}, {}}}},
      {"contact bounce on the way down and up",
       {{0, {}, {}},
        {100, {3}, {3}},
        {102, {}, {}},
        {104, {3}, {}},
        {300, {}, {}},
        {303, {3}, {}},
        {306, {}, {}}}},
      {"two pushes apart", {{0, {}, {}}, {100, {3}, {3}}, {200, {}, {}}, {400, {3}, {3}}}},
      {"held when the reading began", {{0, {3}, {}}, {50, {3}, {}}, {100, {}, {}}, {300, {3}, {3}}}},
      {"several at once, in order", {{0, {}, {}}, {10, {7, 2}, {2, 7}}, {20, {7, 2, 9}, {9}}}},
      {"a push in the first report after the start", {{0, {}, {}}, {5, {1}, {1}}}},
      {"numbers out of range", {{0, {}, {}}, {10, {0, 129, -4, 128}, {128}}}},
      {"a second button while one is held", {{0, {}, {}}, {10, {1}, {1}}, {20, {1, 2}, {2}}, {30, {2}, {}}}},
  };
  for (const Case& c : cases) {
    // Fresh for each case, as it remembers earlier reports; the first one only sets what is
    // already held. Button 3 down again 2 ms after its release (102, 104) gives nothing, but 200
    // ms after (200, 400) it is a new press.
    Controllers::ButtonEdges edges;
    for (const Step& step : c.steps)
      EXPECT_EQ(edges.Report(step.down, step.ms), step.presses) << c.what << " at " << step.ms;
  }
}

TEST(ControllerPresses, KeepsControllersApartAndForgetsOneUnplugged) {
  const Controllers::DeviceIdentity stick{0x044F, 0xB10A}, pad{0x045E, 0x028E};
  Controllers::ControllerPresses presses;
  EXPECT_TRUE(presses.Report(1, stick, {}, 0).empty());
  EXPECT_TRUE(presses.Report(2, pad, {4}, 0).empty());  // the pad's button held as it came
  // Button 4 is already down on the pad, yet it is new here because each handle has its own state.
  EXPECT_EQ(presses.Report(1, stick, {4}, 10), (std::vector<ButtonChoice>{{stick, 4}}));
  EXPECT_TRUE(presses.Report(2, pad, {4}, 10).empty());
  // Unplugged with the button held and plugged in again (a new handle or the same): the button
  // still held is no new press; once up and down again it is.
  presses.Removed(1);
  EXPECT_TRUE(presses.Report(1, stick, {4}, 1000).empty());
  EXPECT_TRUE(presses.Report(1, stick, {}, 1100).empty());
  EXPECT_EQ(presses.Report(1, stick, {4}, 1200), (std::vector<ButtonChoice>{{stick, 4}}));
}
