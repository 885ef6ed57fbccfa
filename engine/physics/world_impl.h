#pragma once
// The physics world's state behind PhysicsWorld, shared by the physics folder's files. Each concept's
// members are defined in its own file: bodies (rigidbody.cpp), shapes (shapes.cpp), colliders
// (collider.cpp), pairs, contacts and triggers (contacts.cpp), the joint (joint.cpp), wheels
// (wheel.cpp), ray casts (raycast.cpp) and the step itself (world.cpp).
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/physics.h"
#include "engine/physics/internal.h"
#include "engine/physics/mover_world.h"
#include "engine/physics/pair_table.h"
#include "engine/physics/ray_grid.h"

namespace engine {

// A caller's kept static candidates (see RayNeighbourhood), tied to the world that filled them.
struct RayNeighbourhood::Kept {
  const PhysicsWorld::Impl* world = nullptr;
  RayGrid::Near near;
};

// Carries the world so the near callback can read the layer matrix.
struct Dispatcher : btCollisionDispatcher {
  explicit Dispatcher(btCollisionConfiguration* c) : btCollisionDispatcher(c) {}
  PhysicsWorld::Impl* impl = nullptr;
};

struct PhysicsWorld::Impl : btOverlapFilterCallback {
  PhysicsWorld* owner = nullptr;
  btDefaultCollisionConfiguration config;
  Dispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  MoverWorld world{&dispatcher, &broadphase, &solver, &config};
  RayGrid staticRays{true}, moverRays{false};

  std::vector<Rigidbody*> bodies;  // registered, sorted parents first after a reconcile
  std::vector<Collider*> colliders;
  std::vector<WheelCollider*> wheels;
  std::vector<RayGrid::Near> wheelNear;  // beside wheels: the static candidates round each one's ray
  std::vector<ConfigurableJoint*> joints;
  bool structureDirty = false;
  bool jointsDirty = false;
  uint64_t lastEpoch = ~0ull;
  uint64_t staticEpoch = ~0ull;  // Engine::staticPoseEpoch when the static colliders were last looked at
  uint32_t nextId = 1;
  // The pairs touching after the last step, sorted by key. Each step gathers the next ones into
  // the spare lists beside them and swaps, so a steady step allocates nothing.
  using Pairs = std::vector<std::pair<uint64_t, PairInfo>>;
  Pairs contacts, triggers, nextContacts, nextTriggers;
  PairTable met;  // the pairs of the step being gathered, with their contact event
  uint64_t wheelGen = 1;  // bumped whenever bodies come or go: wheels look for theirs again
  uint64_t wheelPass = 0;
  std::vector<btCollisionObject*> rayCandidates;

  Impl();

  // ---- filtering (contacts.cpp) ----
  static ObjRec* RecOf(const btCollisionObject* o) { return static_cast<ObjRec*>(o->getUserPointer()); }
  static int LayerOf(const ObjRec* r) {
    if (r->kind == ObjRec::Body) return r->rb->gameObject()->layer;
    return r->single->gameObject()->layer;
  }
  static bool Dynamic(const ObjRec* r) {
    return r->kind == ObjRec::Body && r->rb->internal_ && !r->rb->internal_->kinematic;
  }
  bool PairWanted(const btCollisionObject* o0, const btCollisionObject* o1) const;
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
  static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info);

  // ---- shapes (shapes.cpp) ----
  void BuildShape(Collider* c, Collider::Internal& in, bool onBody);
  void BuildMesh(MeshCollider* mc, Collider::Internal& in, bool convex, Vec3 s);
  // A triangle mesh's search tree is built on first use: before its first ray test or contact.
  static void ReadyMesh(const btCollisionShape* shape);
  // World pose of a collider's shape (object pose with the scaled centre offset).
  static btTransform ColliderWorld(const Collider* c) {
    const GameObject* o = c->gameObject();
    Quat r = o->rotation();
    Vec3 p = o->position() + r * (c->center * o->lossyScale());
    return MakeTf(p, r);
  }
  static btTransform ObjectWorld(const GameObject* o) { return MakeTf(o->position(), o->rotation()); }

  // ---- bodies (rigidbody.cpp) ----
  void CreateBody(Rigidbody* rb);
  void DestroyBody(Rigidbody* rb);
  // Rebuilds a body's compound from its solid colliders, its centre of mass and mass properties.
  void RebuildBody(Rigidbody* rb);
  void ApplyMass(Rigidbody* rb);
  void ApplyGravity(Rigidbody* rb, bool force);
  void ApplyKinematic(Rigidbody* rb);
  void PlaceTriggers(Rigidbody* rb);

  // ---- colliders (collider.cpp) ----
  static Rigidbody* FindOwner(const Collider* c);
  void AttachCollider(Collider* c, Rigidbody* owner);
  void DetachCollider(Collider* c);

  // ---- structure and moves (world.cpp) ----
  void Reconcile();
  // Game code moved objects since the last step: teleport dynamic bodies and static colliders.
  void SyncMoved();

  // ---- joints (joint.cpp) ----
  void DropConstraint(ConfigurableJoint* j);
  void SyncJoints();

  // ---- wheels (wheel.cpp) ----
  // Pose versions from the wheel up to (not including) its body's object.
  static uint64_t MountStamp(const WheelCollider* w, const GameObject* bodyObj);
  Rigidbody* WheelBody(WheelCollider* w);
  void SimulateWheels(float dt);

  // ---- contacts (contacts.cpp) ----
  struct Event {
    bool trigger;
    bool exit;
    Collider* a;
    Collider* b;
    Collision ca, cb;
  };
  void ForgetPairs(uint32_t id);
  Collider* ChildCollider(const ObjRec* r, int index) const;
  // Fills events with the notifications of the step just taken.
  void Gather();
  void Dispatch(std::vector<Event>& events);
  std::vector<Event> events;

  // ---- ray casts (raycast.cpp) ----
  // Exact for boxes: Bullet's iterative convex cast drifts by centimetres on large road boxes, which
  // shakes a suspension. Other shapes go through Bullet's single-shape test.
  static bool RayBox(const btVector3& from, const btVector3& to, const btBoxShape* box, const btTransform& tf,
                     float& frac, btVector3& normal);
  static bool RayShape(const btVector3& from, const btVector3& to, btCollisionObject* obj, const btCollisionShape* shape,
                       const btTransform& tf, float& frac, btVector3& normal);
  // Every hit along from -> to on the objects accept() takes; a body's hits name the child collider.
  // A wheel passes its kept Near for the static candidates.
  template <class Accept, class Visit>
  void CastRay(const btVector3& from, const btVector3& to, Accept&& accept, Visit&& visit, RayGrid::Near* near = nullptr);

  struct RawHit {
    Collider* c;
    float fraction;
    Vec3 normal;
  };
  std::vector<RawHit> scratchHits;  // reused by every closest-hit ray cast
  void Query(Vec3 origin, Vec3 dir, float len, uint32_t mask, bool triggers, bool closestOnly, std::vector<RawHit>& out,
             RayGrid::Near* near = nullptr);
  void FillHit(RaycastHit& h, const RawHit& r, Vec3 origin, Vec3 dir, float len);
};

template <class Accept, class Visit>
void PhysicsWorld::Impl::CastRay(const btVector3& from, const btVector3& to, Accept&& accept, Visit&& visit, RayGrid::Near* near) {
  btVector3 d = to - from;
  btScalar len = d.length();
  if (!(len > 0)) return;
  rayCandidates.clear();
  if (staticRays.dirty)
    staticRays.Rebuild([&](auto&& file) {
      for (Collider* c : colliders)
        if (c->internal_ && !c->internal_->owner && c->internal_->obj) file(c->internal_->obj.get());
    });
  if (moverRays.dirty)
    moverRays.Rebuild([&](auto&& file) {
      for (Rigidbody* rb : bodies) {
        if (!rb->internal_) continue;
        file(rb->internal_->body.get());
        for (Collider* c : rb->internal_->triggers)
          if (c->internal_ && c->internal_->obj) file(c->internal_->obj.get());
      }
    });
  RayGrid::Seg seg(from, to - from);
  if (near)
    staticRays.CollectNear(seg, *near, rayCandidates);
  else
    staticRays.Collect(from, to, seg, rayCandidates);
  moverRays.Collect(from, to, seg, rayCandidates);
  for (auto* o : rayCandidates) {
    const ObjRec* r = RecOf(o);
    if (!r || !accept(r)) continue;
    float f;
    btVector3 n;
    if (r->kind == ObjRec::Body) {
      auto* bi = r->rb->internal_;
      if (!bi->hasSolids) continue;
      for (int i = 0; i < int(bi->solids.size()); ++i) {
        btTransform ct = o->getWorldTransform() * bi->compound->getChildTransform(i);
        if (RayShape(from, to, o, bi->compound->getChildShape(i), ct, f, n)) visit(r, bi->solids[size_t(i)], f, FromBt(n));
      }
    } else if (RayShape(from, to, o, o->getCollisionShape(), o->getWorldTransform(), f, n)) {
      visit(r, r->single, f, FromBt(n));
    }
  }
}

}  // namespace engine
