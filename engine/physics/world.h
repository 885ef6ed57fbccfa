#pragma once
// The physics world of one engine: stepping, gravity, the layer collision matrix and ray casts.
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/math.h"

namespace engine {

class Engine;
class GameObject;
class Rigidbody;
class Collider;
class WheelCollider;
class ConfigurableJoint;

inline constexpr int kLayerCount = 32;
inline constexpr uint32_t kAllLayers = 0xffffffffu;
inline constexpr int kIgnoreRaycastLayer = 2;
// Every layer but "Ignore Raycast" (2).
inline constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);

enum class QueryTriggers { Collide, Ignore };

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

// The static colliders round a ray that its caller casts every frame from about the same place (a
// traffic car's look-ahead): kept between casts and gathered again only when the ray leaves the region
// they were gathered for or the static colliders change, so a cast does not walk the statics' grid
// each time. Casts through one give the same hits as without it.
class RayNeighbourhood {
 public:
  RayNeighbourhood();
  ~RayNeighbourhood();
  RayNeighbourhood(RayNeighbourhood&&) noexcept;
  RayNeighbourhood& operator=(RayNeighbourhood&&) noexcept;

  struct Kept;
  std::unique_ptr<Kept> kept;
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
               QueryTriggers triggers = QueryTriggers::Collide, RayNeighbourhood* near = nullptr);
  // Every hit along the ray, nearest first.
  std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                                     QueryTriggers triggers = QueryTriggers::Collide);
  // Applies moves made by game code now, so ray casts see them before the next step.
  void SyncTransforms();

  // Layer collision matrix: whether layers a and b ignore each other (both orders). Changes apply at
  // once, also to pairs already touching. Out-of-range layers are logged and ignored.
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  bool GetIgnoreLayerCollision(int a, int b) const {
    // Asked for every candidate of every wheel ray: kept inline.
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return (ignore_[a] >> b) & 1u;
  }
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
  // The same through the caller's kept neighbourhood of static colliders.
  static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance, RayNeighbourhood& near,
                      uint32_t layerMask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Collide);
  static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = std::numeric_limits<float>::infinity(),
                      uint32_t layerMask = kDefaultRaycastLayers,
                      QueryTriggers triggers = QueryTriggers::Collide);
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
  static void SyncTransforms();
  static Vec3 gravity();
};

}  // namespace engine
