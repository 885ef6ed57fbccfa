/*
 * Places the blades each frame from the animator's play time, so they hold no motion state of
 * their own.
 */
#include "game/level/wiper_blades.h"

#include <cmath>

#include "engine/animator.h"
#include "engine/object.h"

namespace game {

void WiperBlades::Start() {
  // A missing blade still gets an entry, which keeps both lists on the same index.
  for (auto* b : blades) pivots_.push_back(b ? engine::Vec2(b->gameObject()->localPosition()) : engine::Vec2(0));
}

void WiperBlades::Update() {
  auto* animator = GetComponent<engine::Animator>();
  bool on = animator && animator->enabled();
  double t = animator ? animator->playTime : 0;
  // At 0.5 s the sine is 1 and the blade leans the full 65 degrees; at 1 s it is upright again,
  // and at 1.5 s it leans the other way.
  float angle = on ? sweepDegrees * float(std::sin(t * 3.14159265)) : 0;
  for (size_t i = 0; i < blades.size() && i < pivots_.size(); ++i) {
    auto* b = blades[i];
    if (!b) continue;
    b->SetAlpha(on ? 0.9f : 0);
    if (!on) continue;
    // Interface elements turn about their centre: the centre goes round the pivot.
    float r = glm::radians(angle), half = b->size.y / 2;
    engine::Vec2 centre = pivots_[i] + half * engine::Vec2(-std::sin(r), std::cos(r));
    b->gameObject()->SetLocalPosition({centre.x, centre.y, 0});
    b->gameObject()->SetLocalEulerAngles({0, 0, angle});
  }
}

}  // namespace game
