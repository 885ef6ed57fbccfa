/*
 * Maps keys to names and back through one table, and folds the on-screen controls into the shared
 * driving record. Apply remembers what was held at the previous call, so a pedal writes while held
 * and once more on release, then leaves other writers' values alone.
 */
#include "engine/input.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"

namespace engine {
namespace {
// Order must follow enum Key, as the assertion below checks only the count.
const char* kNames[] = {"Back", "Space", "Escape", "Enter", "F11", "Up", "Down", "Left", "Right", "W", "A",
                        "S",    "D",     "E",      "C",     "H",   "M",  "R",    "P",    "Comma", "Period"};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == size_t(Key::Count));
}  // namespace

Key KeyByName(const std::string& name) {
  for (size_t i = 0; i < size_t(Key::Count); ++i)
    if (name == kNames[i]) return Key(i);
  return Key::Count;
}
const char* KeyName(Key k) { return k < Key::Count ? kNames[size_t(k)] : "?"; }

bool Input::GetKeyDown(Key k) { return Engine::Current().input().GetKeyDown(k); }
bool Input::GetKey(Key k) { return Engine::Current().input().GetKey(k); }

void HeldControls::Apply(Controls& c, double frameTime) {
  auto pedal = [](float& v, bool held, bool& was) {
    if (held) v = 1;
    else if (was) v = 0;
    was = held;
  };
  pedal(c.throttle, throttle > 0, wasThrottle_);
  pedal(c.brake, brake > 0, wasBrake_);
  if (handbrake > 0) c.handbrake = true;
  else if (wasHandbrake_) c.handbrake = false;
  wasHandbrake_ = handbrake > 0;
  if (wheelHeld) {
    steer_ = std::clamp(wheel, -1.f, 1.f);
  } else {
    if (steer_ == 0) return;
    // At 1/60 s the step is 0.1, so full lock centres in about ten calls; a long frame moves it at
    // most 0.6.
    float step = 6.f * float(std::clamp(frameTime, 0.0, 0.1));
    steer_ = std::fabs(steer_) <= step ? 0.f : steer_ - std::copysign(step, steer_);
  }
  c.steer = steer_;
}

}  // namespace engine
