#pragma once
// Freezing and releasing a truck or trailer where it stands, through its rigid body.
#include "engine/object.h"
#include "engine/physics.h"

namespace game {

inline void SetBodyKinematic(engine::GameObject* o, bool kinematic) {
  if (!o) return;
  if (auto* rb = o->GetComponent<engine::Rigidbody>()) rb->isKinematic = kinematic;
}

}  // namespace game
