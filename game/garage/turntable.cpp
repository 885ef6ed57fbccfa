/*
 * Scales each turn by frame time, so 20 degrees per second takes 18 seconds a revolution at any
 * frame rate.
 */
#include "game/garage/turntable.h"

#include "engine/engine.h"

namespace game {

void Turntable::Update() {
  auto* o = gameObject();
  float deg = degreesPerSecond * engine::Time::deltaTime();
  o->SetLocalRotation(glm::angleAxis(glm::radians(deg), engine::Vec3(0, 1, 0)) * o->localRotation());
}

}  // namespace game
