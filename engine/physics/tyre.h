#pragma once
// The tyre's road forces for one step, apart from the world so the model reads (and tests) alone.
#include "engine/physics/wheel.h"

namespace engine {

struct TyreInput {
  float load = 0;    // N, the suspension's push
  float vf = 0;      // m/s of the contact along the wheel
  float vs = 0;      // m/s across it (positive to the wheel's right)
  float drive = 0;   // N at the road from the motor, positive forwards
  float brake = 0;   // N at the road from the brake, >= 0
  float share = 1;   // kg of the body the wheel carries
  float dt = 1.0f / 60;
  TyreSlide slide = TyreSlide::None;  // as the last step left it
};

struct TyreForce {
  float fx = 0, fy = 0;  // N along and across the wheel
  TyreSlide slide = TyreSlide::None;
  float gripUsed = 0;     // share of the grip asked for: 1 at the friction ellipse, more past it
  float peakForward = 0;  // N: the grip along the wheel on this load
  float rpm = 0;          // the wheel's spin, revolutions per minute
};

// The wheel's settings (grips, sliding grip, slip angle, load sensitivity, rolling drag, radius)
// applied to one contact.
TyreForce TyreForces(const WheelCollider& w, const TyreInput& in);

}  // namespace engine
