// The coupled trailer hangs on the truck's fifth wheel by its joint and runs on its own axle: it
// follows through bends inside the truck's line, swings back past straight after a swerve, folds
// when the drive wheels lock in a bend, heads the other way when reversing, and keeps its cargo.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/handling_rig.h"

using handling::Rig;

namespace {

constexpr int kTruck = 1;

TEST(ArticulatedTrailer, FollowsThroughTheLevelOneBendOnItsOwnAxleAndCutsInside) {
  EXPECT_GT(handling::BendArticulation(kTruck), 6);
  Rig r(kTruck, true);
  handling::Tracks t = handling::Offtracking(r);
  EXPECT_GT(t.truck, 10);
  EXPECT_LT(t.trailer, t.truck - 1.5f);
}

TEST(ArticulatedTrailer, SwaysAfterASwerveFoldsUnderTheHandbrakeAndReversesTheOtherWay) {
  Rig r(kTruck, true);
  const int cargo = int(game::TrailerTrigger::_instance->goodsToTransport.size());
  handling::Sway sway = handling::Swerve(r);
  EXPECT_GE(sway.swings, 1);
  EXPECT_GT(sway.after, 3);
  EXPECT_LT(sway.after, 30);  // it comes back
  // Braking hard in a bend keeps the rig in line; with the drive wheels locked the trailer pushes the
  // truck round: a jackknife.
  EXPECT_LT(handling::BrakeInBend(r, false), 30);
  EXPECT_GT(handling::BrakeInBend(r, true), 45);
  // Steering right: forwards the trailer follows to the right, reversing it heads off to the left.
  EXPECT_GT(handling::SteeredCrawl(r, 1), 1.5f);
  EXPECT_LT(handling::SteeredCrawl(r, -1), -1.5f);
  EXPECT_EQ(r.CargoOnDeck(), cargo);
}

}  // namespace
