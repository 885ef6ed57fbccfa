// The tyre model on one contact: when a wheel rolls, locks, spins or skids, and what force it gives.
#include "engine/physics/tyre.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::TyreForces;
using engine::TyreInput;
using engine::TyreSlide;

namespace {

constexpr float kLoad = 10000;  // N on the wheel
constexpr float kShare = 1000;  // kg of the body it carries

// A truck tyre, outside any world: the model reads only its settings.
struct Tyre : engine::WheelCollider {
  Tyre() {
    radius = 0.5f;
    forwardGrip = 0.8f;
    sidewaysGrip = 0.7f;
    slidingGrip = 0.7f;
    peakSlipAngle = 8;
    rollingDrag = 0;
  }
};

TyreInput Contact(float vf, float vs, float drive, float brake, TyreSlide slide = TyreSlide::None) {
  TyreInput in;
  in.load = kLoad;
  in.vf = vf;
  in.vs = vs;
  in.drive = drive;
  in.brake = brake;
  in.share = kShare;
  in.slide = slide;
  return in;
}

TEST(Tyre, PedalsBeyondTheGripLockOrSpinTheWheelAndItKeepsOnlyItsSlidingGrip) {
  const Tyre w;
  const float peak = 0.8f * kLoad;  // 8000 N along the wheel
  struct Case {
    const char* what;
    TyreInput in;
    TyreSlide slide;
    float fx;  // expected force along the wheel
  } cases[] = {
      {"brake under the grip rolls and brakes in full", Contact(20, 0, 0, 7000), TyreSlide::None, -7000},
      {"brake over the grip locks and slides", Contact(20, 0, 0, 9000), TyreSlide::Locked, -0.7f * peak},
      {"a locked wheel stays locked above its sliding grip", Contact(20, 0, 0, 6000, TyreSlide::Locked),
       TyreSlide::Locked, -0.7f * peak},
      {"eased below its sliding grip it rolls again", Contact(20, 0, 0, 5000, TyreSlide::Locked), TyreSlide::None,
       -5000},
      {"drive under the grip pulls in full", Contact(5, 0, 7000, 0), TyreSlide::None, 7000},
      {"drive over the grip spins the wheel", Contact(5, 0, 12000, 0), TyreSlide::Spinning, 0.7f * peak},
      {"backwards too", Contact(-5, 0, -12000, 0), TyreSlide::Spinning, -0.7f * peak},
      {"a held brake at a standstill holds, as hard as the grip allows, without locking",
       Contact(0.2f, 0, 0, 50000), TyreSlide::None, -peak},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto f = TyreForces(w, c.in);
    EXPECT_EQ(f.slide, c.slide);
    EXPECT_NEAR(f.fx, c.fx, 1);
    EXPECT_NEAR(f.peakForward, peak, 1);
  }
}

TEST(Tyre, ALockedWheelSlidesAlongItsMotionAndNoLongerSteers) {
  const Tyre w;
  // Moving forwards and a little sideways: a rolling tyre pushes back across, a locked one only
  // against the motion, in proportion.
  auto rolling = TyreForces(w, Contact(20, 2, 0, 0));
  auto locked = TyreForces(w, Contact(20, 2, 0, 20000));
  EXPECT_EQ(locked.slide, TyreSlide::Locked);
  EXPECT_NEAR(locked.fy / locked.fx, 2.0f / 20.0f, 1e-4f);
  EXPECT_GT(std::abs(rolling.fy), 3 * std::abs(locked.fy));
  EXPECT_EQ(locked.rpm, 0);
  EXPECT_GT(rolling.rpm, 0);
}

TEST(Tyre, SidewaysGripGrowsWithTheSlipAngleThenSkidsAndSharesTheEllipseWithBraking) {
  const Tyre w;
  const float v = 20, peakSide = 0.7f * kLoad;
  auto slip = [&](float deg) { return v * std::tan(deg * 0.0174533f); };
  float small = std::abs(TyreForces(w, Contact(v, slip(2), 0, 0)).fy);
  auto atPeak = TyreForces(w, Contact(v, slip(8), 0, 0));
  auto past = TyreForces(w, Contact(v, slip(20), 0, 0));
  EXPECT_LT(small, 0.6f * peakSide);
  EXPECT_NEAR(std::abs(atPeak.fy), peakSide, 10);
  EXPECT_EQ(atPeak.slide, TyreSlide::None);
  EXPECT_EQ(past.slide, TyreSlide::Skidding);
  EXPECT_LT(std::abs(past.fy), 0.95f * peakSide);
  EXPECT_LT(past.fy, 0);  // against the slip
  // Braking hard while cornering at the peak: both shrink onto the ellipse.
  auto both = TyreForces(w, Contact(v, slip(8), 0, 7000));
  float e = (both.fx / (0.8f * kLoad)) * (both.fx / (0.8f * kLoad)) + (both.fy / peakSide) * (both.fy / peakSide);
  EXPECT_NEAR(e, 1, 0.01f);
  EXPECT_GT(both.gripUsed, 1.1f);  // it was asked for more than it had
}

TEST(Tyre, AHeavierLoadGripsLessPerNewton) {
  Tyre w;
  w.gripLoad = kLoad;
  w.loadSensitivity = 0.4f;
  auto rated = TyreForces(w, Contact(20, 0, 0, 0));
  auto in = Contact(20, 0, 0, 0);
  in.load = 2 * kLoad;
  auto heavy = TyreForces(w, in);
  EXPECT_NEAR(rated.peakForward / kLoad, 0.8f, 1e-4f);
  EXPECT_NEAR(heavy.peakForward / (2 * kLoad), 0.8f * 0.6f, 1e-4f);
  // Off the ground nothing grips, whatever the pedals ask.
  in.load = 0;
  in.drive = 5000;
  auto air = TyreForces(w, in);
  EXPECT_EQ(air.fx, 0);
  EXPECT_EQ(air.peakForward, 0);
}

}  // namespace
