#pragma once
// Rigid bodies: what a body is made of, its mass settings and the forces game code applies.
#include "engine/component.h"
#include "engine/math.h"

namespace engine {

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
enum class RigidbodyInterpolation { None, Interpolate };

// A simulated body made of the enabled colliders on its object and its descendants (down to the next
// rigid body). Kinematic bodies follow their object's pose (so a kinematic body parented under a moving
// object moves with it); dynamic bodies write their pose back to the object after each step.
class Rigidbody : public Component {
 public:
  float mass = 1;             // kg; values <= 0 are taken as 0.001
  float drag = 0;             // linear damping: v' = v / (1 + drag * dt) per step
  float angularDrag = 0.05f;  // the same for the angular velocity
  bool useGravity = true;
  // Kinematic: frozen where it stands (velocity cleared), moved only by its object's pose; released
  // with zero velocity.
  bool isKinematic = false;
  // Interpolate: between steps the object is shown where its body will be after the time the frame
  // is ahead of the last step (smooth motion when frames and steps differ).
  RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;

  ~Rigidbody() override;

  Vec3 velocity() const;
  void SetVelocity(Vec3 v);
  Vec3 angularVelocity() const;  // radians per second, world axes
  void SetAngularVelocity(Vec3 w);
  // Centre of mass in the object's local space; by default the volume-weighted centre of its colliders.
  Vec3 centerOfMass() const;
  void SetCenterOfMass(Vec3 local);
  void ResetCenterOfMass();  // back to the colliders' centre
  Vec3 worldCenterOfMass() const;
  // Velocity of a world point fixed to the body.
  Vec3 GetPointVelocity(Vec3 worldPoint) const;
  // Forces are applied over the next step; impulses and velocity changes at once. No effect while
  // kinematic.
  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  // Whether the body is in the simulation now (enabled on an active object).
  bool simulated() const { return internal_ != nullptr; }

  void OnEnable() override;
  void OnDisable() override;

  // Internal: used by the physics world.
  struct Internal;
  Internal* internal_ = nullptr;
  Vec3 pendingVelocity_{0}, pendingAngular_{0};
  Vec3 com_{0};
  bool comSet_ = false;
};

}  // namespace engine
