#pragma once
// Shared by the physics folder's files only: conversions to and from Bullet, and what each component
// keeps in the simulation. Game code includes engine/physics.h.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/physics.h"

namespace engine {

inline btVector3 ToBt(Vec3 v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 FromBt(const btVector3& v) { return Vec3(float(v.x()), float(v.y()), float(v.z())); }
inline btQuaternion ToBt(Quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat FromBt(const btQuaternion& q) { return Quat(float(q.w()), float(q.x()), float(q.y()), float(q.z())); }
inline btTransform MakeTf(Vec3 p, Quat q) { return btTransform(ToBt(q), ToBt(p)); }
inline bool LayerOk(int l) { return l >= 0 && l < kLayerCount; }
inline bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool Finite(Quat q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }
// A value that would poison the simulation is refused with a log line.
inline bool Accept(const Component* c, const char* what, Vec3 v) {
  if (Finite(v)) return true;
  LogWarning(std::string("Physics: ") + what + " on '" + c->gameObject()->name + "' is not a finite vector; ignored");
  return false;
}

// Sum of the pose versions of the object and its ancestors: changes whenever game code moves any of
// them (physics write-backs are re-recorded right after they happen).
inline uint64_t ChainStamp(const GameObject* o) {
  uint64_t s = 0;
  for (; o; o = o->parent()) s += o->poseVersion() * 0x9e3779b97f4a7c15ull + 1;
  return s;
}

inline int DepthOf(const GameObject* o) {
  int d = 0;
  for (o = o->parent(); o; o = o->parent()) ++d;
  return d;
}

inline Vec3 AbsScale(const GameObject* o) { return glm::abs(o->lossyScale()); }

// Kinematic bodies report the pose we set; dynamic ones ignore Bullet's interpolated write.
struct PoseState : btMotionState {
  btTransform target = btTransform::getIdentity();
  void getWorldTransform(btTransform& t) const override { t = target; }
  void setWorldTransform(const btTransform& t) override { target = t; }
};

// The user pointer of every Bullet object we add.
struct ObjRec {
  enum Kind { Body, Single } kind = Single;
  Rigidbody* rb = nullptr;     // Body: the body; Single: the body a trigger follows (nullptr: static)
  Collider* single = nullptr;  // Single: its collider
  uint32_t id = 0;
  bool trigger = false;
};

struct Rigidbody::Internal {
  ObjRec rec;
  PoseState ms;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btSphereShape> placeholder;
  std::unique_ptr<btRigidBody> body;
  std::vector<Collider*> solids;    // compound children, in child order
  std::vector<Collider*> triggers;  // trigger colliders that follow the body
  bool hasSolids = false;
  bool kinematic = false;
  float massApplied = -1;
  bool gravityApplied = true;
  Vec3 comApplied{0};
  bool shapeDirty = true;
  bool dying = false;
  uint64_t stamp = 0;
  int depth = 0;
  Vec3 preVel{0};
  int groundedWheels = 0;
  int wheelCount = 0;
  Quat wheelRot{1, 0, 0, 0};  // the body's rotation in the wheel pass of step wheelRotStep
  uint64_t wheelRotStep = 0;
};

struct Collider::Internal {
  ObjRec rec;
  Rigidbody* owner = nullptr;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionShape> scaledShape;  // triangle meshes: the scaled wrapper
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  std::vector<btScalar> verts;
  std::vector<int> indices;
  std::unique_ptr<btCollisionObject> obj;  // own Bullet object (static colliders and triggers)
  btTransform localInBody = btTransform::getIdentity();
  uint64_t stamp = 0;
  uint64_t ownVersion = 0;
  uint64_t seenWorld = ~0ull;  // static colliders: the object's world pose version last synced
  float volume = 0;
  Vec3 localCentre{0};  // in the owner's object space
  bool dirty = false;
};

struct ConfigurableJoint::Internal {
  std::unique_ptr<btGeneric6DofConstraint> constraint;
  btRigidBody* a = nullptr;
  btRigidBody* b = nullptr;
};

struct PairInfo {
  Collider* a = nullptr;  // side of the lower id
  Collider* b = nullptr;
  uint32_t idA = 0, idB = 0;
};
inline uint64_t PairKey(uint32_t a, uint32_t b) {
  if (a > b) std::swap(a, b);
  return (uint64_t(a) << 32) | b;
}

inline PhysicsWorld* WorldOf(const Component* c) {
  return c->gameObject() ? &c->gameObject()->engine().physics() : nullptr;
}

}  // namespace engine
