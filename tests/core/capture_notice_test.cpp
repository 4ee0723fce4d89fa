/*
 * Checks the notice about a saved picture: its text keeps only the file name of the path, with the
 * position after a colon if there is one, and a state number decides whether it is wanted.
 */
#include "capture/CaptureNotice.h"

#include <gtest/gtest.h>

TEST(CaptureNotice, NamesTheFileAndThePositionWhenThereIsOne) {
  EXPECT_EQ(CaptureNoticeText("C:\\Users\\Pilot\\Pictures\\Glimpso\\Demo-2027-jan-2-004.jpg",
                              "FL123, 10.4nm northwest of EHAM Amsterdam Schiphol"),
            "Saved Demo-2027-jan-2-004.jpg: FL123, 10.4nm northwest of EHAM Amsterdam Schiphol");
  EXPECT_EQ(CaptureNoticeText("C:\\Shots\\Desk-2007-jun-18-007.jpg", ""), "Saved Desk-2007-jun-18-007.jpg");
  EXPECT_EQ(CaptureNoticeText("Desk-1.jpg", ""), "Saved Desk-1.jpg");
}

TEST(CaptureNotice, HoldsBackWhileAFullScreenProgramOrThePresentationRuns) {
  struct Case {
    // An unknown state such as 99 does not hold the notice back.
    int state;
    bool wanted;
  } cases[] = {{1, false}, {2, false}, {3, false}, {4, false}, {5, true}, {6, true}, {7, false}, {99, true}};
  for (const Case& c : cases) EXPECT_EQ(NoticeWanted(c.state, true), c.wanted) << c.state;
  EXPECT_TRUE(NoticeWanted(3, false));  // the state could not be had
}
