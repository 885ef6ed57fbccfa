#pragma once
// Physics over Bullet: rigid bodies, colliders (solid and trigger), contact and trigger notifications,
// ray casts, physics layers with a collision matrix, a configurable joint and ray-suspension wheels.
// Units: metres, seconds, kilograms, degrees; y is up. Game code never sees Bullet: every Bullet object
// lives behind PhysicsWorld.
//
// Settings are public fields; the world reads them at every fixed step, so a change (a body made
// kinematic, a new mass, a wheel's torque) takes effect at the next step. Colliders and bodies join the
// world when enabled and leave it when disabled or destroyed. Objects moved by game code (SetPosition,
// SetParent, ...) are teleported in the simulation at the next step; ray casts see new colliders at once
// and moved ones after the next step (or after Physics::SyncTransforms()).
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/render.h"

namespace engine {

class Engine;
class Rigidbody;
class Collider;
class PhysicsWorld;

inline constexpr int kLayerCount = 32;
inline constexpr uint32_t kAllLayers = 0xffffffffu;
inline constexpr int kIgnoreRaycastLayer = 2;
// Every layer but "Ignore Raycast" (2).
inline constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
enum class RigidbodyInterpolation { None, Interpolate };
enum class QueryTriggers { Collide, Ignore };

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

struct RaycastHit {
  Collider* collider = nullptr;
  GameObject* gameObject = nullptr;       // the collider's object
  Rigidbody* rigidbody = nullptr;
  GameObject* rigidbodyObject = nullptr;  // the rigid body's object, nullptr when the collider is static
  Vec3 point{0};
  Vec3 normal{0};
  float distance = 0;
  // The rigid body's object, or the collider's where there is no rigid body.
  GameObject* object() const { return rigidbodyObject ? rigidbodyObject : gameObject; }
};

// Holds its body to the connected body (or to the world when there is none): the anchors coincide
// (linear motion locked) and each rotation axis is free or limited to +-limit degrees. The connected
// anchor is taken from the current relative pose whenever the connected body changes. An unconnected
// joint holds nothing (the body moves freely), so clearing the connected body frees the body.
class ConfigurableJoint : public Component {
 public:
  Vec3 anchor{0};          // in this object's local space
  float yawLimit = 70;     // about the local y axis, degrees; >= 180 is free
  float pitchLimit = 15;   // about the local x axis
  float rollLimit = 8;     // about the local z axis
  bool enableCollision = false;  // whether the two bodies collide with each other

  ~ConfigurableJoint() override;
  Rigidbody* connectedBody() const { return connected_; }
  // Connects at the current relative pose; nullptr frees the body.
  void SetConnectedBody(Rigidbody* body);

  void OnEnable() override;
  void OnDisable() override;

  struct Internal;
  Internal* internal_ = nullptr;
  bool dirty_ = false;

 private:
  Rigidbody* connected_ = nullptr;
};

struct WheelHit {
  Vec3 point{0};
  Vec3 normal{0};
  Collider* collider = nullptr;
  float forwardSlip = 0;   // m/s of the contact along the wheel's forward
  float sidewaysSlip = 0;  // m/s across it
  float force = 0;         // suspension force, N
};

// A wheel on a ray-cast suspension: each step it casts a ray down from its object's position along the
// body's down axis, pushes the body with a spring and damper, drives with motorTorque, brakes with
// brakeTorque and grips the road sideways, all at the contact point. Steering turns the wheel about
// the body's up axis. It acts on attachedRigidbody (the nearest rigid body above it) unless SetBody
// chose another; a disabled wheel (or one of zero radius) does nothing.
class WheelCollider : public Component {
 public:
  float radius = 0.5f;
  float suspensionDistance = 0.3f;  // travel, m
  // Spring rate N/m and damping N s/m; 0 means automatic: the wheel carries its share of the body's
  // weight at half travel, damped at about half critical.
  float suspensionSpring = 0;
  float suspensionDamper = 0;
  float mass = 40;               // kg; kept for templates (the wheel's spin follows the road)
  float motorTorque = 0;         // N m, positive drives forwards
  float brakeTorque = 0;         // N m, >= 0
  float steerAngle = 0;          // degrees, positive turns right
  float forwardGrip = 1.0f;      // friction coefficient along the wheel
  float sidewaysGrip = 1.2f;     // friction coefficient across the wheel

  ~WheelCollider() override;

  Rigidbody* attachedRigidbody() const;
  // The body the wheel acts on instead of the nearest one above it (nullptr: the nearest again).
  void SetBody(Rigidbody* body) {
    body_ = body;
    cacheGen_ = 0;
  }
  Rigidbody* body() const;

  bool isGrounded() const { return grounded_; }
  bool GetGroundHit(WheelHit& hit) const;
  float rpm() const { return rpm_; }           // wheel revolutions per minute, signed
  float compression() const { return compression_; }  // 0 (extended) .. 1 (fully compressed)
  // Where the wheel's centre is now and its rotation (steer and spin), for the wheel model.
  void GetWorldPose(Vec3& pos, Quat& rot) const;
  // The same pose in the space of `space` when that is the unscaled object of the body the wheel
  // rides on and the last step found it (false otherwise): a model under the body is posed without
  // going through the world and back.
  bool GetLocalPose(const GameObject* space, Vec3& pos, Quat& rot) const;

  void OnEnable() override;
  void OnDisable() override;

  // Internal: the physics world runs these each step.
  bool registered_ = false;
  bool grounded_ = false;
  WheelHit hit_;
  float rpm_ = 0;
  float spin_ = 0;  // degrees
  float compression_ = 0;
  float suspensionLength_ = 0;  // current spring length
  float prevLength_ = 0;        // the length one step ago
  Vec3 mountWorld_{0};
  Vec3 upWorld_{0, 1, 0};
  bool simulated_ = false;      // took part in the last step
  // The body and the mount in its object's space, kept until the hierarchy between them changes.
  Rigidbody* cachedBody_ = nullptr;
  uint64_t cacheGen_ = 0, cacheStamp_ = 0;
  Vec3 localMount_{0};

 private:
  Rigidbody* body_ = nullptr;
};

// The physics of one engine. Engine::Frame calls Step once per fixed step.
class PhysicsWorld {
 public:
  explicit PhysicsWorld(Engine& e);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // One fixed step of dt seconds: game-code moves and setting changes applied, wheels, drag, the
  // Bullet step, poses written back, then trigger and contact notifications.
  void Step(double dt);
  // After the frame's steps: moves interpolated bodies' objects ahead by the game time the frame is
  // past the last step (seconds, < one step).
  void Interpolate(double leftover);

  Vec3 gravity() const { return gravity_; }
  void SetGravity(Vec3 g);

  // Closest hit along the ray within maxDistance on the layers of the mask; false when none.
  bool Raycast(Vec3 origin, Vec3 direction, RaycastHit* hit, float maxDistance, uint32_t layerMask,
               QueryTriggers triggers = QueryTriggers::Collide);
  // Every hit along the ray, nearest first.
  std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                                     QueryTriggers triggers = QueryTriggers::Collide);
  // Applies moves made by game code now, so ray casts see them before the next step.
  void SyncTransforms();

  // Layer collision matrix: whether layers a and b ignore each other (both orders). Changes apply at
  // once, also to pairs already touching. Out-of-range layers are logged and ignored.
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  bool GetIgnoreLayerCollision(int a, int b) const;
  // Mask of the layers that collide with the layer (for ray casts that follow the matrix).
  uint32_t LayerCollisionMask(int layer) const;

  // --- internal (components call these) ---
  void AddBody(Rigidbody* rb);
  void RemoveBody(Rigidbody* rb);
  void AddCollider(Collider* c);
  void RemoveCollider(Collider* c);
  void RefreshCollider(Collider* c);
  void AddWheel(WheelCollider* w);
  void RemoveWheel(WheelCollider* w);
  void JointChanged(ConfigurableJoint* j);
  void RemoveJoint(ConfigurableJoint* j);
  void ApplyVelocity(Rigidbody* rb, Vec3 v, Vec3 w);
  int stepsRun() const { return steps_; }

  struct Impl;

 private:
  Engine& engine_;
  std::unique_ptr<Impl> impl_;
  Vec3 gravity_{0, -9.81f, 0};
  uint32_t ignore_[kLayerCount] = {};
  int steps_ = 0;
};

// The current engine's physics, as controllers call it.
struct Physics {
  static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit,
                      float maxDistance = std::numeric_limits<float>::infinity(),
                      uint32_t layerMask = kDefaultRaycastLayers,
                      QueryTriggers triggers = QueryTriggers::Collide);
  static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = std::numeric_limits<float>::infinity(),
                      uint32_t layerMask = kDefaultRaycastLayers,
                      QueryTriggers triggers = QueryTriggers::Collide);
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
  static void SyncTransforms();
  static Vec3 gravity();
};

}  // namespace engine
