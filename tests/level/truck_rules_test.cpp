// The default truck's gearbox and brake at a standstill, crash damage by impact energy, and the
// sounds that follow the physics (engine revs through the gears, air brakes, tyres).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio.h"
#include "engine/input.h"
#include "game/level/damage_controller.h"
#include "tests/support/handling_rig.h"

using engine::Vec3;
using handling::Rig;

namespace {

constexpr int kTruck = 1;

TEST(TruckRules, AHeldBrakeHoldsTheTruckAndOnlyAFreshPressBacksItSlowly) {
  Rig r(kTruck, true);
  auto& c = r.engine().controls();
  auto* dc = r.dc();
  bool braking = false;
  r.onFrame = [&] {
    r.HoldHeading(0);
    if (r.Speed() >= 30) braking = true;
    c.throttle = braking ? 0 : 1;
    c.brake = braking ? 1 : 0;
  };
  r.Until(60, [&] { return braking && std::abs(r.Speed()) < 0.3f; });
  Vec3 stopped = r.Pos();
  r.Seconds(6);  // the pedal still held
  EXPECT_LT(glm::distance(stopped, r.Pos()), 0.2f);
  EXPECT_EQ(dc->direction, 1);
  // Let up and pressed again at a standstill: reverse, never faster than 12 km/h.
  r.onFrame = [&] { c.brake = 0; };
  r.Seconds(0.5);
  float slowest = 0;
  r.onFrame = [&] { c.brake = 1; };
  r.watch = [&] { slowest = std::min(slowest, r.Speed()); };
  r.Seconds(15);
  r.watch = nullptr;
  EXPECT_EQ(dc->direction, -1);
  EXPECT_LT(slowest, -9);
  EXPECT_GT(slowest, -12.5f);
  // The throttle now brakes; let up and pressed again it selects forward.
  r.onFrame = [&] { c.brake = 0, c.throttle = 1; };
  r.Until(10, [&] { return std::abs(r.Speed()) < 0.3f; });
  r.onFrame = [&] { c.throttle = 0; };
  r.Seconds(0.5);
  r.onFrame = [&] { c.throttle = 1; };
  r.Seconds(3);
  EXPECT_EQ(dc->direction, 1);
  EXPECT_GT(r.Speed(), 3);
  r.onFrame = nullptr;
}

TEST(TruckRules, TheRKeySelectsReverseOnTheGearLever) {
  Rig r(kTruck, false);
  auto& in = r.engine().input();
  in.PressKey(engine::Key::R);
  r.Frames(1);
  in.ReleaseKey(engine::Key::R);
  r.Frames(1);
  EXPECT_EQ(r.dc()->direction, -1);
  EXPECT_EQ(r.dc()->gearMode, kit::GearMode::SemiAutomatic);
  r.engine().controls().throttle = 1;
  float slowest = 0;
  r.watch = [&] { slowest = std::min(slowest, r.Speed()); };
  r.Seconds(12);
  EXPECT_LT(slowest, -9);
  EXPECT_GT(slowest, -12.5f);
}

// Head-on into a wall at the given speed: the health it cost.
float HealthLostHeadOn(float kmh) {
  Rig r(kTruck, false);
  auto* wall = r.engine().CreateObject("Wall");
  wall->SetPosition(handling::kPadCentre + Vec3(0, 2, -2500 + 40 + kmh * 3));
  wall->AddComponent<engine::BoxCollider>()->size = Vec3(12, 4, 1);
  r.Place(handling::kPadCentre + Vec3(0, 0, -2500), 0);
  auto* damage = game::DamageController::instance;
  float before = damage->totalDamage;
  auto& c = r.engine().controls();
  r.onFrame = [&] {
    r.HoldHeading(0);
    c.throttle = r.Speed() < kmh ? 1 : 0;
  };
  r.Until(60, [&] { return r.dc()->crashCount() > 0; });
  r.onFrame = nullptr;
  c = engine::Controls{};
  r.Seconds(1);
  return before - damage->totalDamage;
}

TEST(TruckRules, CrashDamageGrowsWithTheImpactsEnergy) {
  float bump = HealthLostHeadOn(16), hard = HealthLostHeadOn(70);
  EXPECT_GT(bump, 0);
  EXPECT_LT(bump, 1);   // a scratch
  EXPECT_GE(hard, 8);   // wrecked or nearly, of 10
}

TEST(TruckRules, EnginePitchClimbsThroughEachGearAndDropsAtTheShift) {
  Rig r(kTruck, true);
  struct Sample {
    int gear;
    float pitch;
  };
  std::vector<Sample> samples;
  r.watch = [&] { samples.push_back({r.dc()->currentGear, r.dc()->engineSound()->pitch}); };
  handling::Acceleration(r);
  r.watch = nullptr;
  int upshifts = 0;
  for (size_t i = 1; i < samples.size(); ++i) {
    if (samples[i].gear != samples[i - 1].gear + 1) continue;
    ++upshifts;
    // The revs before the shift against a moment after it (the engine speed follows in a few steps).
    float before = samples[i - 1].pitch;
    float after = samples[std::min(samples.size() - 1, i + 15)].pitch;
    EXPECT_LT(after, before - 0.1f) << "shift to gear " << samples[i].gear;
  }
  EXPECT_GE(upshifts, 3);
  float lo = 10, hi = 0;
  for (auto& s : samples)
    if (s.gear == 1) lo = std::min(lo, s.pitch), hi = std::max(hi, s.pitch);
  EXPECT_GT(hi - lo, 0.15f);  // climbing through second gear
}

TEST(TruckRules, AirBrakesHissOnAHardStopAndTyresSquealAtTheGripLimit) {
  Rig r(kTruck, true);
  auto* hiss = r.dc()->airBrakeSound();
  auto* tyres = r.dc()->tyreSound();
  int plays = hiss->playCount();
  handling::Stop(r, 60, true);
  r.Seconds(0.5);
  EXPECT_EQ(hiss->playCount(), plays + 1);
  // A gentle stop does not hiss.
  plays = hiss->playCount();
  auto& c = r.engine().controls();
  bool braking = false;
  bool squealed = false;
  r.watch = [&] { squealed = squealed || tyres->isPlaying(); };
  r.onFrame = [&] {
    r.HoldHeading(0);
    if (r.Speed() >= 40) braking = true;
    c.throttle = braking ? 0 : 0.6f;
    c.brake = braking ? 0.25f : 0;
  };
  r.Until(60, [&] { return braking && r.Speed() < 0.3f; });
  r.Seconds(0.5);
  EXPECT_EQ(hiss->playCount(), plays);
  EXPECT_FALSE(squealed);  // nor does a straight, gentle drive squeal
  r.onFrame = nullptr;
  float loudest = 0;
  r.watch = [&] { loudest = std::max(loudest, tyres->isPlaying() ? tyres->volume : 0.0f); };
  handling::GripLimit(r);
  EXPECT_GT(loudest, 0.5f);
}

}  // namespace
