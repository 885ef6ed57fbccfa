#pragma once
// Freezing and releasing the truck where it stands, through its rigid body. A coupled trailer hangs
// under the truck with a body of its own: it is frozen and released with the truck, so it neither
// keeps rolling into a halted truck nor carries its speed across a map switch.
#include "engine/object.h"
#include "engine/physics.h"

namespace game {

// One body only (a trailer, a cargo item).
inline void SetBodyKinematic(engine::GameObject* o, bool kinematic) {
  if (!o) return;
  if (auto* rb = o->GetComponent<engine::Rigidbody>()) rb->isKinematic = kinematic;
}

// The truck and, when it is live and coupled to it, the trailer.
void SetTruckKinematic(engine::GameObject* truck, bool kinematic);

}  // namespace game
