#pragma once
// What OnCollisionEnter hands each side of a new contact.
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class Collider;
class Rigidbody;

struct ContactPoint {
  Vec3 point{0};
  Vec3 normal{0};                  // points from the other collider towards this one
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
  float separation = 0;            // negative when penetrating
};

// What one side of a new contact learns about the other side.
struct Collision {
  Collider* collider = nullptr;      // the other collider (of the first contact)
  Rigidbody* rigidbody = nullptr;    // the other side's rigid body, nullptr when static
  GameObject* gameObject = nullptr;  // the other collider's object
  Vec3 relativeVelocity{0};          // this side's velocity minus the other's, just before the contact
  std::vector<ContactPoint> contacts;
  float relativeSpeed() const { return glm::length(relativeVelocity); }
  int contactCount() const { return int(contacts.size()); }
  // The other rigid body's object, or the collider's where there is no rigid body.
  GameObject* object() const;
};

}  // namespace engine
