#pragma once
// Colliders: the shapes bodies and the static world are made of, solid or trigger.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/render.h"

namespace engine {

class Rigidbody;

// Base of every collider. The collider's shape is read when it joins the world; call Refresh() after
// changing its size. isTrigger colliders never push: they report OnTriggerEnter/OnTriggerExit.
class Collider : public Component {
 public:
  bool isTrigger = false;
  Vec3 center{0};  // offset in the object's local space
  float friction = 0.6f;
  float bounciness = 0;

  ~Collider() override;

  // The nearest enabled rigid body on this object or above it; nullptr for a static collider.
  Rigidbody* attachedRigidbody() const;
  // Rebuilds the shape from the current settings and scale at the next step.
  void Refresh();

  void OnEnable() override;
  void OnDisable() override;

  // Internal: used by the physics world.
  struct Internal;
  Internal* internal_ = nullptr;
};

class BoxCollider : public Collider {
 public:
  Vec3 size{1};
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
};

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2;  // end to end, caps included
  int direction = 1;  // axis: 0 x, 1 y, 2 z
};

// A triangle mesh. Exact on static colliders; on a rigid body it is simulated as its convex hull.
class MeshCollider : public Collider {
 public:
  MeshPtr mesh;
  bool convex = false;
};

}  // namespace engine
