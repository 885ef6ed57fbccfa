// How the default garage truck drives on a flat pad, tractor alone and with level 1's loaded trailer:
// the load tells in pulling away, stopping and cornering; the brakes, the handbrake and the assists
// do what a driver expects of them.
#include <gtest/gtest.h>

#include <cmath>

#include "kit/vehicle_wheel.h"
#include "tests/support/handling_rig.h"

using handling::Rig;

namespace {

constexpr int kTruck = 1;  // the garage's default

TEST(Handling, TheLoadedRigPullsAwayStopsAndCornersLikeAHeavierTruck) {
  handling::Launch emptyLaunch, loadedLaunch;
  float emptyStop, loadedStop;
  handling::Grip emptyGrip, loadedGrip;
  {
    Rig r(kTruck, false);
    emptyLaunch = handling::Acceleration(r);
    emptyStop = handling::Stop(r, 72, true);
    emptyGrip = handling::GripLimit(r);
  }
  {
    Rig r(kTruck, true);
    loadedLaunch = handling::Acceleration(r);
    loadedStop = handling::Stop(r, 72, true);
    loadedGrip = handling::GripLimit(r);
  }
  EXPECT_GT(loadedLaunch.zeroTo60, 1.4f * emptyLaunch.zeroTo60);
  EXPECT_GT(emptyLaunch.zeroTo60, 5);  // a truck, not a car
  // About 5 to 6 m/s2 loaded from 72 km/h, once the air brakes have built up.
  EXPECT_GT(loadedStop, 33);
  EXPECT_LT(loadedStop, 46);
  EXPECT_GT(loadedStop, 1.1f * emptyStop);
  // The grip gives out at about 0.4 to 0.5 g loaded, the body leaning on its springs, and past it the
  // rig runs wide rather than turning in.
  EXPECT_GT(loadedGrip.latG, 0.38f);
  EXPECT_LT(loadedGrip.latG, 0.5f);
  EXPECT_LT(loadedGrip.latG, emptyGrip.latG);
  EXPECT_GT(loadedGrip.roll, 2);
  EXPECT_GT(loadedGrip.wide, 1.05f);
  EXPECT_GT(emptyGrip.wide, 1.05f);
}

TEST(Handling, WithoutAbsAHardStopLocksTheWheelsAndTakesLonger) {
  Rig r(kTruck, false);
  float withAbs = handling::Stop(r, 72, true);
  int lockedFrames = 0;
  r.watch = [&] {
    for (auto* w : r.dc()->wheels())
      if (w->slide() == engine::TyreSlide::Locked) ++lockedFrames;
  };
  float without = handling::Stop(r, 72, false);
  int lockedWithout = lockedFrames;
  EXPECT_GT(without, 1.08f * withAbs);
  EXPECT_GT(lockedWithout, 60);
  // With ABS a wheel that locks is let go again at once.
  lockedFrames = 0;
  handling::Stop(r, 72, true);
  EXPECT_LT(lockedFrames, lockedWithout / 4);
}

TEST(Handling, TheHandbrakeLocksTheDriveWheelsWhileTheFrontOnesRoll) {
  Rig r(kTruck, false);
  auto& c = r.engine().controls();
  r.onFrame = [&] {
    r.HoldHeading(0);
    c.throttle = 1;
  };
  r.Until(60, [&] { return r.Speed() >= 40; });
  r.onFrame = [&] {
    c.throttle = 0;
    c.handbrake = true;
  };
  r.Seconds(0.5);
  ASSERT_GT(r.Speed(), 15);
  for (auto* w : r.dc()->wheels()) {
    if (w->attachedRigidbody() != r.dc()->rigidbody()) continue;  // the parked trailer's
    SCOPED_TRACE(w->gameObject()->name);
    if (w->canHandbrake) {
      EXPECT_EQ(w->slide(), engine::TyreSlide::Locked);
      EXPECT_EQ(w->rpm(), 0);
    } else {
      EXPECT_GT(w->rpm(), 10);
    }
  }
  r.onFrame = nullptr;
}

TEST(Handling, TractionControlPullsAwayOnIceWhereBareWheelsSpin) {
  Rig r(kTruck, false);
  for (auto* w : r.dc()->wheels()) w->forwardGrip = w->sidewaysGrip = 0.15f;  // ice
  auto& c = r.engine().controls();
  auto pullAway = [&](bool tcs) {
    r.dc()->TCS = tcs;
    r.Place(handling::kPadCentre + engine::Vec3(0, 0, -2500), 0);
    int spinning = 0;
    double t = 0;
    r.onFrame = [&] {
      r.HoldHeading(0);
      c.throttle = 1;
      t += handling::kDt;
    };
    r.watch = [&] {
      for (auto* w : r.dc()->wheels())
        if (w->slide() == engine::TyreSlide::Spinning) ++spinning;
    };
    r.Until(60, [&] { return r.Speed() >= 20; });
    r.onFrame = r.watch = nullptr;
    c = engine::Controls{};
    return std::pair<double, int>(t, spinning);
  };
  auto [bare, bareSpins] = pullAway(false);
  auto [held, heldSpins] = pullAway(true);
  EXPECT_LT(held, 0.85 * bare);
  EXPECT_GT(bareSpins, 100);
  EXPECT_LT(heldSpins, bareSpins / 5);
}

TEST(Handling, StabilityControlTightensARigRunningWideInABend) {
  // Too fast into a tight bend on full lock: the truck ploughs on; ESP eases the drive and brakes
  // the inner rear wheels, so it turns further and sheds speed.
  Rig r(kTruck, false);
  auto& c = r.engine().controls();
  auto bend = [&](bool esp) {
    r.dc()->ESP = esp;
    r.Place(handling::kPadCentre + engine::Vec3(0, 0, -2500), 0);
    bool in = false;
    r.onFrame = [&] {
      if (!in) {
        r.HoldHeading(0);
        c.throttle = 1;
        in = r.Speed() >= 65;
        return;
      }
      c.steer = 1;
      c.throttle = 1;
    };
    r.Until(60, [&] { return in; });
    float h0 = r.Heading();
    r.Seconds(3);
    float turned = std::abs(handling::WrapDeg(r.Heading() - h0));
    float speed = r.Speed();
    r.onFrame = nullptr;
    c = engine::Controls{};
    return std::pair<float, float>(turned, speed);
  };
  auto [bareTurn, bareSpeed] = bend(false);
  auto [escTurn, escSpeed] = bend(true);
  EXPECT_GT(escTurn, bareTurn + 5);
  EXPECT_LT(escSpeed, bareSpeed - 3);
}

}  // namespace
