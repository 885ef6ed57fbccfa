// The world and its fixed step: lifetime, gravity, structure changes, game-code moves, the layer
// collision matrix, registration of components and the static access controllers use.
#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics/world_impl.h"

namespace engine {

// The overlap filter and near callback installed here reach the layer matrix through owner and
// dispatcher.impl, which the PhysicsWorld constructor fills in afterwards, so the world must not
// step before then.
PhysicsWorld::Impl::Impl() {
  world.setGravity(btVector3(0, -9.81f, 0));
  world.getPairCache()->setOverlapFilterCallback(this);
  dispatcher.setNearCallback(&Impl::NearCallback);
  // Split impulse corrects penetration apart from the real velocities, so pushing overlapping
  // bodies apart does not leave them with extra speed.
  world.getSolverInfo().m_splitImpulse = 1;
  // A moving box's tree leaf reaches half its size ahead along its motion, so a body is re-filed
  // (and tested against both trees for new pairs) every few steps instead of every step.
  broadphase.m_prediction = 0.5f;
  // Bullet now refreshes only the boxes of active objects during a step. Code that teleports an
  // object or moves a static one has to call updateSingleAabb itself, as SyncMoved does.
  world.setForceUpdateAllAabbs(false);
}

// Applies queued additions and refreshes in dependency order: bodies exist before colliders look
// for an owner, and colliders are attached before compounds are rebuilt.
void PhysicsWorld::Impl::Reconcile() {
  if (!structureDirty) return;
  structureDirty = false;
  // Outdates the body each wheel has cached. The count starts at 1, so a wheel's cacheGen_ of 0
  // never matches it and forces a fresh lookup.
  ++wheelGen;
  for (auto* rb : bodies)
    if (!rb->internal_) CreateBody(rb);
  for (auto* c : colliders) {
    Rigidbody* owner = FindOwner(c);
    // A collider keeps its Bullet side only if owner, settings and trigger flag are all unchanged;
    // otherwise it is detached and attached anew.
    if (c->internal_ && c->internal_->owner == owner && !c->internal_->dirty &&
        c->internal_->rec.trigger == c->isTrigger)
      continue;
    DetachCollider(c);
    AttachCollider(c, owner);
  }
  // Waits until the collider loop is done, so a body that gained or lost several colliders is
  // rebuilt once.
  for (auto* rb : bodies)
    if (rb->internal_ && rb->internal_->shapeDirty) RebuildBody(rb);
  for (auto* rb : bodies) rb->internal_->depth = DepthOf(rb->gameObject());
  // Parents must come first because Step writes world poses back in this order: a parent written
  // after its child would carry the child along. The stable sort keeps registration order among
  // bodies of equal depth.
  std::stable_sort(bodies.begin(), bodies.end(),
                   [](Rigidbody* a, Rigidbody* b) { return a->internal_->depth < b->internal_->depth; });
  jointsDirty = true;
}

void PhysicsWorld::Impl::SyncMoved() {
  for (auto* rb : bodies) {
    auto* in = rb->internal_;
    bool rebuild = false;
    // A collider on a child object has its place baked into the body's shape, so a move of that
    // child needs a rebuild. One on the body's own object keeps its offset and is skipped.
    for (auto* c : in->solids)
      if (c->gameObject() != rb->gameObject() && c->gameObject()->poseVersion() != c->internal_->ownVersion)
        rebuild = true;
    for (auto* c : in->triggers)
      if (c->gameObject() != rb->gameObject() && c->gameObject()->poseVersion() != c->internal_->ownVersion)
        rebuild = true;
    if (rebuild) {
      RebuildBody(rb);
      continue;
    }
    if (in->kinematic) continue;  // follows its object every step anyway
    uint64_t s = ChainStamp(rb->gameObject());
    // Step and Interpolate store the stamp after writing poses themselves, so a difference here
    // means something else moved the object or an ancestor.
    if (s == in->stamp) continue;
    // Stored before the finite check, so a broken pose is warned about once per move and not on
    // every step.
    in->stamp = s;
    GameObject* o = rb->gameObject();
    if (!Finite(o->position()) || !Finite(o->rotation())) {
      LogWarning("Physics: '" + o->name + "' was moved to a non-finite pose; its body stays where it was");
      continue;
    }
    // Bullet places a body by its centre of mass. An unrotated object at height 1 with comApplied
    // (0, -0.5, 0) gets its body at height 0.5.
    btTransform t = MakeTf(o->position() + o->rotation() * in->comApplied, o->rotation());
    in->body->setCenterOfMassTransform(t);
    in->body->setInterpolationWorldTransform(t);
    in->ms.target = t;
    world.updateSingleAabb(in->body.get());
    moverRays.dirty = true;
  }
  // The static colliders (thousands with the scenery) only when one of their objects moved. A moved
  // one has had its kept world pose dropped, which bumps the epoch: each was kept when it was last
  // looked at, and a kept pose is dropped whenever the object or an ancestor moves.
  if (owner->engine_.staticPoseEpoch == staticEpoch) return;
  staticEpoch = owner->engine_.staticPoseEpoch;
  for (auto* c : colliders) {
    auto* in = c->internal_;
    if (!in || in->owner || !in->obj) continue;
    // Most static colliders never move: their kept world pose says so without a walk up the chain.
    const GameObject* o = c->gameObject();
    if (o->WorldPoseUnchangedSince(in->seenWorld)) continue;
    uint64_t s = ChainStamp(o);
    in->seenWorld = o->worldPoseVersion();
    if (s == in->stamp) continue;
    in->stamp = s;
    if (!Finite(c->gameObject()->position()) || !Finite(c->gameObject()->rotation())) {
      LogWarning("Physics: '" + c->gameObject()->name + "' was moved to a non-finite pose; its collider stays where it was");
      continue;
    }
    in->obj->setWorldTransform(ColliderWorld(c));
    world.updateSingleAabb(in->obj.get());
    staticRays.dirty = true;
  }
}

// The back pointers are set once Impl exists, since its own constructor receives neither the world
// nor the dispatcher's link.
PhysicsWorld::PhysicsWorld(Engine& e) : engine_(e), impl_(std::make_unique<Impl>()) {
  impl_->owner = this;
  impl_->dispatcher.impl = impl_.get();
}

// Bullet holds plain pointers, so constraints go first, then collision objects and bodies leave
// the world, and only then are the internals that own them deleted. Wheels are merely marked
// unregistered, which makes a later RemoveWheel return at once.
PhysicsWorld::~PhysicsWorld() {
  // Components normally leave first; anything still here is freed with the world.
  for (auto* j : impl_->joints) {
    impl_->DropConstraint(j);
    delete j->internal_;
    j->internal_ = nullptr;
  }
  for (auto* c : impl_->colliders) {
    if (c->internal_ && c->internal_->obj) impl_->world.removeCollisionObject(c->internal_->obj.get());
  }
  for (auto* rb : impl_->bodies)
    if (rb->internal_) impl_->world.removeRigidBody(rb->internal_->body.get());
  for (auto* c : impl_->colliders) {
    delete c->internal_;
    c->internal_ = nullptr;
  }
  for (auto* rb : impl_->bodies) {
    delete rb->internal_;
    rb->internal_ = nullptr;
  }
  for (auto* w : impl_->wheels) w->registered_ = false;
}

void PhysicsWorld::SetGravity(Vec3 g) {
  gravity_ = g;
  impl_->world.setGravity(ToBt(g));
  for (auto* rb : impl_->bodies)
    if (rb->internal_) impl_->ApplyGravity(rb, true);
}

// The order matters: structure, settings, game-code moves and joints are brought up to date before
// wheels and solver run, and notifications go out last. A zero or negative dt does nothing and is
// not counted as a step.
void PhysicsWorld::Step(double dtd) {
  float dt = float(dtd);
  if (dt <= 0) return;
  auto& I = *impl_;
  I.Reconcile();
  for (auto* rb : I.bodies) {
    I.ApplyKinematic(rb);
    I.ApplyMass(rb);
    I.ApplyGravity(rb, false);
    if (rb->internal_->shapeDirty || (rb->comSet_ && rb->com_ != rb->internal_->comApplied)) I.RebuildBody(rb);
  }
  // An unchanged epoch means no object has moved since the last step ended, which spares the walk
  // over bodies and colliders.
  if (engine_.poseEpoch != I.lastEpoch) I.SyncMoved();
  if (I.jointsDirty) I.SyncJoints();
  for (auto* rb : I.bodies) {
    auto* in = rb->internal_;
    btRigidBody* body = in->body.get();
    GameObject* o = rb->gameObject();
    if (in->kinematic) {
      if (Finite(o->position()) && Finite(o->rotation()))
        in->ms.target = MakeTf(o->position() + o->rotation() * in->comApplied, o->rotation());
    } else {
      // Damping as v' = v / (1 + drag * dt), once per step.
      if (rb->drag > 0) body->setLinearVelocity(body->getLinearVelocity() / (1 + rb->drag * dt));
      // Dividing never reverses the motion, however strong the drag: a drag of 100 at dt 0.02
      // divides by 3, where multiplying by 1 - drag * dt would give -1.
      if (rb->angularDrag > 0) body->setAngularVelocity(body->getAngularVelocity() / (1 + rb->angularDrag * dt));
    }
    if (!in->triggers.empty()) {
      if (in->kinematic) {
        // Triggers of a kinematic body go where the body is going this step.
        const btTransform& t = in->ms.target;
        for (auto* c : in->triggers) c->internal_->obj->setWorldTransform(t * c->internal_->localInBody);
      } else {
        I.PlaceTriggers(rb);
      }
    }
  }
  // Wheels act before the solver so their push counts in this step; preVel, taken next, is the
  // velocity each body brings into the solver.
  I.SimulateWheels(dt);
  for (auto* rb : I.bodies) rb->internal_->preVel = FromBt(rb->internal_->body->getLinearVelocity());
  // With zero substeps Bullet advances by exactly dt in one go and keeps no time of its own; the
  // caller's fixed step is the only clock.
  I.world.stepSimulation(dt, 0, dt);
  I.moverRays.dirty = true;  // every moving body has a new box
  ++steps_;
  // Write back, parents first, then note the versions we caused.
  for (auto* rb : I.bodies) {
    auto* in = rb->internal_;
    if (in->kinematic) continue;
    const btTransform& t = in->body->getWorldTransform();
    Quat q = FromBt(t.getRotation());
    // Undoes the centre of mass offset: a body at height 0.5 with comApplied (0, -0.5, 0) puts its
    // unrotated object at height 1.
    Vec3 p = FromBt(t.getOrigin()) - q * in->comApplied;
    if (!Finite(p) || !Finite(q)) {
      // Never hand a broken pose to the game: put the body back where its object is, at rest.
      LogError("Physics: the body of '" + rb->gameObject()->name + "' left the finite world; reset at rest");
      GameObject* o = rb->gameObject();
      btTransform back = MakeTf(o->position() + o->rotation() * in->comApplied, o->rotation());
      in->body->setCenterOfMassTransform(back);
      in->body->setLinearVelocity(btVector3(0, 0, 0));
      in->body->setAngularVelocity(btVector3(0, 0, 0));
      continue;
    }
    rb->gameObject()->SetPoseFromPhysicsInternal(p, q);
  }
  // A separate loop, because a stamp covers the ancestors too and is final only when all bodies
  // have been written.
  for (auto* rb : I.bodies) rb->internal_->stamp = ChainStamp(rb->gameObject());
  // Noted before Dispatch, so objects moved by notification handlers count as game-code moves and
  // are picked up by the next step.
  I.lastEpoch = engine_.poseEpoch;
  I.Gather();
  I.Dispatch(I.events);
}

// Only the objects are moved; the bodies keep their stepped poses, and the next step continues
// from those. The negated test also turns away NaN.
void PhysicsWorld::Interpolate(double leftover) {
  if (!(leftover > 1e-6)) return;
  float t = float(leftover);
  bool moved = false;
  for (auto* rb : impl_->bodies) {
    auto* in = rb->internal_;
    if (!in || in->kinematic || rb->interpolation != RigidbodyInterpolation::Interpolate) continue;
    const btRigidBody* b = in->body.get();
    btTransform next;
    // Extrapolates with the current velocities: at 20 m/s and 0.005 s left over, the object is
    // shown 0.1 m ahead of its body.
    btTransformUtil::integrateTransform(b->getWorldTransform(), b->getLinearVelocity(), b->getAngularVelocity(), t, next);
    Quat q = FromBt(next.getRotation());
    Vec3 p = FromBt(next.getOrigin()) - q * in->comApplied;
    if (!Finite(p) || !Finite(q)) continue;
    rb->gameObject()->SetPoseFromPhysicsInternal(p, q);
    moved = true;
  }
  if (!moved) return;
  // Shown poses are ours, not moves by game code.
  for (auto* rb : impl_->bodies)
    if (rb->internal_) rb->internal_->stamp = ChainStamp(rb->gameObject());
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (!LayerOk(a) || !LayerOk(b)) {
    LogWarning("Physics: IgnoreLayerCollision(" + std::to_string(a) + ", " + std::to_string(b) +
               ") names a layer outside 0..31; ignored");
    return;
  }
  if (ignore) {
    // Both rows are kept in step so the matrix stays symmetric: ignoring 3 and 5 sets bit 5 in row
    // 3 and bit 3 in row 5.
    ignore_[a] |= 1u << b;
    ignore_[b] |= 1u << a;
  } else {
    ignore_[a] &= ~(1u << b);
    ignore_[b] &= ~(1u << a);
  }
}

uint32_t PhysicsWorld::LayerCollisionMask(int layer) const {
  if (!LayerOk(layer)) return kAllLayers;
  // A layer 3 that ignores only layer 5 gives 0xffffffdf.
  return ~ignore_[layer];
}

// Only registers the body; its Bullet side is created by the next Reconcile, so internal_ can
// still be null until then. Adding it twice has no effect.
void PhysicsWorld::AddBody(Rigidbody* rb) {
  if (std::find(impl_->bodies.begin(), impl_->bodies.end(), rb) != impl_->bodies.end()) return;
  impl_->bodies.push_back(rb);
  impl_->structureDirty = true;
}

void PhysicsWorld::RemoveBody(Rigidbody* rb) {
  auto it = std::find(impl_->bodies.begin(), impl_->bodies.end(), rb);
  if (it == impl_->bodies.end()) return;
  impl_->bodies.erase(it);
  impl_->DestroyBody(rb);
}

void PhysicsWorld::AddCollider(Collider* c) {
  if (std::find(impl_->colliders.begin(), impl_->colliders.end(), c) != impl_->colliders.end()) return;
  impl_->colliders.push_back(c);
  impl_->structureDirty = true;
}

void PhysicsWorld::RemoveCollider(Collider* c) {
  auto it = std::find(impl_->colliders.begin(), impl_->colliders.end(), c);
  if (it == impl_->colliders.end()) return;
  impl_->colliders.erase(it);
  impl_->DetachCollider(c);
}

void PhysicsWorld::RefreshCollider(Collider* c) {
  if (c->internal_) c->internal_->dirty = true;
  impl_->structureDirty = true;
}

void PhysicsWorld::AddWheel(WheelCollider* w) {
  if (w->registered_) return;
  w->registered_ = true;
  impl_->wheels.push_back(w);
  // wheelNear runs parallel to wheels, so both lists must grow and shrink at the same index.
  impl_->wheelNear.emplace_back();
}

void PhysicsWorld::RemoveWheel(WheelCollider* w) {
  if (!w->registered_) return;
  w->registered_ = false;
  w->cachedBody_ = nullptr;
  w->cacheGen_ = 0;
  auto it = std::find(impl_->wheels.begin(), impl_->wheels.end(), w);
  if (it == impl_->wheels.end()) return;
  // Erased first, while the iterator into wheels is still valid for working out the index.
  impl_->wheelNear.erase(impl_->wheelNear.begin() + (it - impl_->wheels.begin()));
  impl_->wheels.erase(it);
}

// Repeated changes are cheap: the joint is listed once and marked, and the next Step syncs it.
void PhysicsWorld::JointChanged(ConfigurableJoint* j) {
  if (std::find(impl_->joints.begin(), impl_->joints.end(), j) == impl_->joints.end()) impl_->joints.push_back(j);
  j->dirty_ = true;
  impl_->jointsDirty = true;
}

void PhysicsWorld::RemoveJoint(ConfigurableJoint* j) {
  impl_->DropConstraint(j);
  std::erase(impl_->joints, j);
  delete j->internal_;
  j->internal_ = nullptr;
}

// ---------------------------------------------------------------- static access

bool Physics::Raycast(Vec3 o, Vec3 d, RaycastHit& hit, float len, uint32_t mask, QueryTriggers t) {
  return Engine::Current().physics().Raycast(o, d, &hit, len, mask, t);
}
bool Physics::Raycast(Vec3 o, Vec3 d, RaycastHit& hit, float len, RayNeighbourhood& near, uint32_t mask, QueryTriggers t) {
  return Engine::Current().physics().Raycast(o, d, &hit, len, mask, t, &near);
}
bool Physics::Raycast(Vec3 o, Vec3 d, float len, uint32_t mask, QueryTriggers t) {
  // No hit record is passed, for callers that only need to know whether something is in the way.
  return Engine::Current().physics().Raycast(o, d, nullptr, len, mask, t);
}
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  Engine::Current().physics().IgnoreLayerCollision(a, b, ignore);
}
bool Physics::GetIgnoreLayerCollision(int a, int b) { return Engine::Current().physics().GetIgnoreLayerCollision(a, b); }
void Physics::SyncTransforms() { Engine::Current().physics().SyncTransforms(); }
Vec3 Physics::gravity() { return Engine::Current().physics().gravity(); }

}  // namespace engine
