#include "engine/physics/tyre.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kTwoPi = 6.28318531f;
// Below this the slip angle is taken against a walking pace, so a creeping wheel does not read a
// huge angle from a sideways nudge.
constexpr float kSlipSpeedFloor = 3;
// A slide starts a little past the grip so a pedal held right at it does not flicker.
constexpr float kSlideMargin = 1.02f;

float Sign(float v) { return v < 0 ? -1.0f : 1.0f; }

// Sideways force over its peak as the slip angle grows: a parabola up to the peak, then easing
// down to the sliding grip by three times the peak angle.
float SlipCurve(float x, float sliding) {
  if (x <= 1) return x * (2 - x);
  return 1 - (1 - sliding) * std::min(1.0f, (x - 1) / 2);
}
}  // namespace

TyreForce TyreForces(const WheelCollider& w, const TyreInput& in) {
  TyreForce out;
  float load = std::max(0.0f, in.load);
  float scale = 1;
  if (w.gripLoad > 0) scale = std::clamp(1 - w.loadSensitivity * (load / w.gripLoad - 1), 0.5f, 1.5f);
  float fxMax = std::max(0.0f, w.forwardGrip) * scale * load;
  float fyMax = std::max(0.0f, w.sidewaysGrip) * scale * load;
  float sliding = std::clamp(w.slidingGrip, 0.0f, 1.0f);
  float speed = std::sqrt(in.vf * in.vf + in.vs * in.vs);
  float radius = std::max(0.01f, w.radius);
  out.peakForward = fxMax;
  float netBrake = in.brake - std::abs(in.drive);
  float netDrive = std::abs(in.drive) - in.brake;

  // A slide lasts while the pedal holds more than the sliding tyre gives back; it starts when the
  // pedal asks for more than the tyre's peak grip.
  TyreSlide slide = in.slide;
  if (slide == TyreSlide::Locked && !(netBrake > sliding * fxMax && speed > 0.5f)) slide = TyreSlide::None;
  if (slide == TyreSlide::Spinning && !(netDrive > sliding * fxMax)) slide = TyreSlide::None;
  if (slide == TyreSlide::None || slide == TyreSlide::Skidding) {
    slide = TyreSlide::None;
    if (netBrake > fxMax * kSlideMargin && std::abs(in.vf) > 1) slide = TyreSlide::Locked;
    else if (netDrive > fxMax * kSlideMargin && in.drive != 0) slide = TyreSlide::Spinning;
  }

  float stopShare = in.share / std::max(1e-4f, in.dt);  // N per m/s that halts the wheel's share in a step
  if (slide == TyreSlide::Locked) {
    // A locked wheel slides along its motion, whatever way it points.
    float mag = std::min(sliding * fxMax, stopShare * speed);
    if (speed > 1e-4f) {
      out.fx = -mag * in.vf / speed;
      out.fy = -mag * in.vs / speed;
    }
    out.slide = slide;
    out.gripUsed = 1;
    return out;
  }

  float fx;
  if (slide == TyreSlide::Spinning) {
    fx = Sign(in.drive) * sliding * fxMax;
  } else {
    fx = in.drive;
    if (in.brake > 0) fx -= (in.vf > 0 ? 1.0f : -1.0f) * std::min(in.brake, stopShare * std::abs(in.vf));
  }
  fx -= in.vf * in.share * w.rollingDrag;

  float peak = std::max(0.5f, w.peakSlipAngle) * 0.0174533f;
  float x = std::atan2(std::abs(in.vs), std::max(std::abs(in.vf), kSlipSpeedFloor)) / peak;
  // Never more than takes the sideways motion out of the wheel's share in one step.
  float fy = -Sign(in.vs) * std::min(fyMax * SlipCurve(x, sliding), stopShare * std::abs(in.vs) * 0.6f);

  float ex = fxMax > 0 ? fx / fxMax : 0, ey = fyMax > 0 ? fy / fyMax : 0;
  float used = std::sqrt(ex * ex + ey * ey);
  float limit = slide == TyreSlide::Spinning ? sliding : 1.0f;
  if (used > limit) {
    fx *= limit / used;
    fy *= limit / used;
  }
  if (slide == TyreSlide::None && x > 1 && speed > 2) slide = TyreSlide::Skidding;
  out.fx = fx;
  out.fy = fy;
  out.slide = slide;
  out.gripUsed = slide == TyreSlide::None ? used : std::max(1.0f, used);
  float surface = slide == TyreSlide::Spinning ? Sign(in.drive) * (std::abs(in.vf) + 4) : in.vf;
  out.rpm = surface / (kTwoPi * radius) * 60;
  return out;
}

}  // namespace engine
