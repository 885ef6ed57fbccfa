// Rigid bodies: their Bullet bodies, compounds, mass, gravity and kinematic switches, and the
// component's own calls.
#include <algorithm>
#include <utility>

#include "engine/physics/world_impl.h"

namespace engine {

// The body starts dynamic, with mass 1 and a small sphere, because Bullet needs a shape at
// construction. shapeDirty marks that the compound, mass and centre are still to be set, which is
// the work of RebuildBody.
void PhysicsWorld::Impl::CreateBody(Rigidbody* rb) {
  auto* in = new Rigidbody::Internal;
  rb->internal_ = in;
  in->rec.kind = ObjRec::Body;
  in->rec.rb = rb;
  in->rec.id = nextId++;
  in->placeholder = std::make_unique<btSphereShape>(0.05f);
  in->compound = std::make_unique<btCompoundShape>();
  // Set before the body is made: Bullet's constructor asks the motion state for the starting pose.
  in->ms.target = ObjectWorld(rb->gameObject());
  btRigidBody::btRigidBodyConstructionInfo ci(1, &in->ms, in->placeholder.get(), btVector3(1, 1, 1));
  in->body = std::make_unique<btRigidBody>(ci);
  in->body->setUserPointer(&in->rec);
  // The body never falls asleep, so velocities and forces set later act without having to wake it.
  in->body->setActivationState(DISABLE_DEACTIVATION);
  // Without this flag, adding the body to the world would overwrite the gravity chosen by
  // ApplyGravity.
  in->body->setFlags(in->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  in->body->setDamping(0, 0);
  // False even if the component asks for kinematic, so that ApplyKinematic sees a difference and
  // makes the full switch.
  in->kinematic = false;
  in->shapeDirty = true;
  in->depth = DepthOf(rb->gameObject());
  world.addRigidBody(in->body.get());
  moverRays.dirty = true;
  if (rb->pendingVelocity_ != Vec3(0) || rb->pendingAngular_ != Vec3(0)) {
    in->body->setLinearVelocity(ToBt(rb->pendingVelocity_));
    in->body->setAngularVelocity(ToBt(rb->pendingAngular_));
    rb->pendingVelocity_ = rb->pendingAngular_ = Vec3(0);
  }
}

void PhysicsWorld::Impl::DestroyBody(Rigidbody* rb) {
  auto* in = rb->internal_;
  if (!in) return;
  // Joints on this body go first; they are rebuilt if both ends come back.
  for (auto* j : joints)
    if (j->internal_ && j->internal_->constraint &&
        (j->internal_->a == in->body.get() || j->internal_->b == in->body.get()))
      DropConstraint(j);
  in->dying = true;
  // A copy, so the loop holds even if DetachCollider takes entries out of the body's own lists.
  auto attached = in->solids;
  attached.insert(attached.end(), in->triggers.begin(), in->triggers.end());
  for (auto* c : attached) DetachCollider(c);
  world.removeRigidBody(in->body.get());
  moverRays.dirty = true;
  // Needs the record's id, so it comes before the delete.
  ForgetPairs(in->rec.id);
  delete in;
  rb->internal_ = nullptr;
  structureDirty = true;  // its colliders look for a new owner
  // A new generation makes WheelBody look its body up again. The pointers are cleared as well
  // because GetWorldPose and GetLocalPose use cachedBody_ without comparing generations.
  ++wheelGen;
  for (auto* w : wheels)
    if (w->cachedBody_ == rb) w->cachedBody_ = nullptr;
}

// Bullet treats a body's origin as its centre of mass, so the children are shifted by -com and the
// body is placed at the object's position plus the rotated com. A single box 2 units along x thus
// becomes a child at 0 in a body whose origin lies 2 units from the object.
void PhysicsWorld::Impl::RebuildBody(Rigidbody* rb) {
  auto* in = rb->internal_;
  if (!in) return;
  in->shapeDirty = false;
  GameObject* bo = rb->gameObject();
  Quat br = bo->rotation();
  Quat brInv = glm::inverse(br);
  Vec3 bp = bo->position();
  auto localOf = [&](Collider* c) {
    btTransform w = ColliderWorld(c);
    Vec3 p = brInv * (FromBt(w.getOrigin()) - bp);
    Quat q = brInv * FromBt(w.getRotation());
    return std::pair<Vec3, Quat>(p, q);
  };
  // Centre of mass: set by the game, else volume-weighted centre of the solid colliders.
  Vec3 com(0);
  if (rb->comSet_) {
    com = rb->com_;
  } else {
    // Volumes 1 at x = 0 and 3 at x = 4 give (0 + 12) / 4 = 3. Triggers carry no weight, and with
    // no volume the centre is the object's origin.
    float vol = 0;
    for (auto* c : in->solids) {
      auto [p, q] = localOf(c);
      com += p * c->internal_->volume;
      vol += c->internal_->volume;
    }
    com = vol > 0 ? com / vol : Vec3(0);
    rb->com_ = com;
  }
  // SimulateWheels subtracts this from a wheel's mount, which is measured from the object and not
  // from the centre of mass.
  in->comApplied = com;
  in->compound = std::make_unique<btCompoundShape>();
  for (auto* c : in->solids) {
    auto [p, q] = localOf(c);
    c->internal_->localInBody = MakeTf(p - com, q);
    in->compound->addChildShape(c->internal_->localInBody, c->internal_->shape.get());
  }
  // Triggers are separate collision objects outside the compound; only their offset is kept, for
  // PlaceTriggers.
  for (auto* c : in->triggers) {
    auto [p, q] = localOf(c);
    c->internal_->localInBody = MakeTf(p - com, q);
  }
  in->hasSolids = !in->solids.empty();
  btRigidBody* body = in->body.get();
  world.removeRigidBody(body);
  moverRays.dirty = true;
  body->setCollisionShape(in->hasSolids ? static_cast<btCollisionShape*>(in->compound.get())
                                        : in->placeholder.get());
  // With no solids the body keeps its small sphere, and this flag stops that sphere from pushing
  // anything.
  int flags = body->getCollisionFlags();
  if (in->hasSolids) flags &= ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
  else flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  body->setCollisionFlags(flags);
  // Bullet holds one friction and one restitution per body, so the first solid collider sets them
  // for the whole compound.
  float friction = in->solids.empty() ? 0.6f : in->solids[0]->friction;
  body->setFriction(friction);
  body->setRestitution(in->solids.empty() ? 0 : in->solids[0]->bounciness);
  btTransform t = MakeTf(bp + br * com, br);
  body->setCenterOfMassTransform(t);
  in->ms.target = t;
  // No applied mass is negative, so ApplyMass cannot return early: the inertia depends on the
  // shape even when the mass is the same.
  in->massApplied = -1;  // mass properties again
  ApplyMass(rb);
  // Swept-sphere CCD against fast motion through thin geometry.
  btVector3 lo, hi;
  // Measured without the body's rotation, so the extents do not change as it turns.
  body->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
  btVector3 ext = hi - lo;
  float minExt = float(std::min({ext.x(), ext.y(), ext.z()}));
  // With a thinnest side of 1, motion of more than 0.5 in a step is swept with a sphere of radius
  // 0.4. The floor matters for tiny shapes, as a threshold of 0 turns Bullet's CCD off.
  body->setCcdMotionThreshold(std::max(0.01f, 0.5f * minExt));
  body->setCcdSweptSphereRadius(std::max(0.01f, 0.4f * minExt));
  world.addRigidBody(body);
  moverRays.dirty = true;
  // Forced, and after ApplyMass: Bullet stores gravity as a force worked out from the mass at the
  // time of the call.
  ApplyGravity(rb, true);
  in->depth = DepthOf(bo);
  in->stamp = ChainStamp(bo);
  for (auto* c : in->solids) c->internal_->ownVersion = c->gameObject()->poseVersion();
  for (auto* c : in->triggers) c->internal_->ownVersion = c->gameObject()->poseVersion();
  PlaceTriggers(rb);
}

// A kinematic body gets mass 0, which Bullet treats as immovable, yet massApplied still records
// the component's mass. Whoever changes the shape or the kinematic state must therefore reset
// massApplied to -1 first.
void PhysicsWorld::Impl::ApplyMass(Rigidbody* rb) {
  auto* in = rb->internal_;
  float m = rb->mass > 0 ? rb->mass : 0.001f;
  if (in->kinematic) {
    in->body->setMassProps(0, btVector3(0, 0, 0));
    in->massApplied = m;
    return;
  }
  if (m == in->massApplied) return;
  btVector3 inertia(0, 0, 0);
  in->body->getCollisionShape()->calculateLocalInertia(m, inertia);
  in->body->setMassProps(m, inertia);
  // Brings the world-space inertia up to date now, so an impulse applied before the next step
  // already uses it.
  in->body->updateInertiaTensor();
  in->massApplied = m;
}

void PhysicsWorld::Impl::ApplyGravity(Rigidbody* rb, bool force) {
  auto* in = rb->internal_;
  if (!force && in->gravityApplied == rb->useGravity) return;
  in->gravityApplied = rb->useGravity;
  in->body->setGravity(rb->useGravity ? ToBt(owner->gravity()) : btVector3(0, 0, 0));
}

// The body leaves the world and comes back because Bullet picks its collision group and mask on
// adding, from whether it is static or kinematic at that moment.
void PhysicsWorld::Impl::ApplyKinematic(Rigidbody* rb) {
  auto* in = rb->internal_;
  if (in->kinematic == rb->isKinematic) return;
  btRigidBody* body = in->body.get();
  world.removeRigidBody(body);
  moverRays.dirty = true;
  in->kinematic = rb->isKinematic;
  int flags = body->getCollisionFlags();
  if (in->kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  else flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
  body->setCollisionFlags(flags);
  // Frozen where it stands, and released at rest: no velocity is kept either way.
  body->setLinearVelocity(btVector3(0, 0, 0));
  body->setAngularVelocity(btVector3(0, 0, 0));
  body->clearForces();
  in->ms.target = body->getWorldTransform();
  // Bullet works out a kinematic body's velocity from the change since the interpolation pose, so
  // an old pose here would show up as a false speed.
  body->setInterpolationWorldTransform(body->getWorldTransform());
  body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
  body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
  // Without this, a release with unchanged mass would return early from ApplyMass and leave the
  // body at mass 0.
  in->massApplied = -1;
  ApplyMass(rb);
  world.addRigidBody(body);
  moverRays.dirty = true;
  ApplyGravity(rb, true);
  body->setActivationState(DISABLE_DEACTIVATION);
}

// localInBody is relative to the centre of mass, so it is combined with the Bullet body's
// transform, not the object's pose. RebuildBody calls this after placing the body.
void PhysicsWorld::Impl::PlaceTriggers(Rigidbody* rb) {
  auto* in = rb->internal_;
  const btTransform& bt = in->body->getWorldTransform();
  for (auto* c : in->triggers) {
    c->internal_->obj->setWorldTransform(bt * c->internal_->localInBody);
    c->internal_->obj->setInterpolationWorldTransform(bt * c->internal_->localInBody);
  }
}

// Both vectors are checked before either is stored, so a rejected one changes nothing. SetVelocity
// and SetAngularVelocity pass the current value for the part they leave alone. Before the body
// exists the values wait for CreateBody.
void PhysicsWorld::ApplyVelocity(Rigidbody* rb, Vec3 v, Vec3 w) {
  if (!Accept(rb, "velocity", v) || !Accept(rb, "angular velocity", w)) return;
  if (!rb->internal_) {
    rb->pendingVelocity_ = v;
    rb->pendingAngular_ = w;
    return;
  }
  if (rb->internal_->kinematic) return;
  rb->internal_->body->setLinearVelocity(ToBt(v));
  rb->internal_->body->setAngularVelocity(ToBt(w));
}

Rigidbody::~Rigidbody() {
  if (internal_ && gameObject()) WorldOf(this)->RemoveBody(this);
}

void Rigidbody::OnEnable() { WorldOf(this)->AddBody(this); }

void Rigidbody::OnDisable() { WorldOf(this)->RemoveBody(this); }

Vec3 Rigidbody::velocity() const {
  if (!internal_) return pendingVelocity_;
  return FromBt(internal_->body->getLinearVelocity());
}
void Rigidbody::SetVelocity(Vec3 v) { WorldOf(this)->ApplyVelocity(this, v, angularVelocity()); }
Vec3 Rigidbody::angularVelocity() const {
  if (!internal_) return pendingAngular_;
  return FromBt(internal_->body->getAngularVelocity());
}
void Rigidbody::SetAngularVelocity(Vec3 w) { WorldOf(this)->ApplyVelocity(this, velocity(), w); }
Vec3 Rigidbody::centerOfMass() const { return com_; }
void Rigidbody::SetCenterOfMass(Vec3 local) {
  if (!Accept(this, "centre of mass", local)) return;
  com_ = local;
  comSet_ = true;
}
// com_ keeps its last value until RebuildBody works out the colliders' centre again.
void Rigidbody::ResetCenterOfMass() {
  comSet_ = false;
  if (internal_) internal_->shapeDirty = true;
}
Vec3 Rigidbody::worldCenterOfMass() const { return gameObject()->TransformPoint(com_); }
Vec3 Rigidbody::GetPointVelocity(Vec3 p) const {
  if (!internal_) return pendingVelocity_;
  auto* b = internal_->body.get();
  // Linear velocity plus spin cross offset from the centre of mass: 2 rad/s about y at an offset
  // of 3 along x adds -6 along z.
  return FromBt(b->getVelocityInLocalPoint(ToBt(p) - b->getCenterOfMassPosition()));
}

void Rigidbody::AddForce(Vec3 f, ForceMode mode) {
  if (!internal_ || internal_->kinematic || !Accept(this, "force", f)) return;
  auto* b = internal_->body.get();
  // The same floor as in ApplyMass, so multiplying by it cancels Bullet's division by the mass.
  float m = mass > 0 ? mass : 0.001f;
  // For a mass of 2 and f of 10: Force accelerates by 5, Acceleration by 10, Impulse adds 5 to the
  // speed and VelocityChange adds 10.
  switch (mode) {
    case ForceMode::Force: b->applyCentralForce(ToBt(f)); break;
    case ForceMode::Acceleration: b->applyCentralForce(ToBt(f * m)); break;
    case ForceMode::Impulse: b->applyCentralImpulse(ToBt(f)); break;
    case ForceMode::VelocityChange: b->setLinearVelocity(b->getLinearVelocity() + ToBt(f)); break;
  }
}
// Only the rotation is applied, so the object's scale does not alter the force.
void Rigidbody::AddRelativeForce(Vec3 f, ForceMode mode) { AddForce(gameObject()->rotation() * f, mode); }
void Rigidbody::AddForceAtPosition(Vec3 f, Vec3 p, ForceMode mode) {
  if (!internal_ || internal_->kinematic || !Accept(this, "force", f) || !Accept(this, "force position", p)) return;
  auto* b = internal_->body.get();
  // Bullet wants the lever arm from the centre of mass, in world axes.
  btVector3 rel = ToBt(p) - b->getCenterOfMassPosition();
  float m = mass > 0 ? mass : 0.001f;
  switch (mode) {
    case ForceMode::Force: b->applyForce(ToBt(f), rel); break;
    case ForceMode::Acceleration: b->applyForce(ToBt(f * m), rel); break;
    case ForceMode::Impulse: b->applyImpulse(ToBt(f), rel); break;
    // Scaled by mass, so the linear velocity changes by exactly f, while the spin gained still
    // depends on the arm and the inertia.
    case ForceMode::VelocityChange: b->applyImpulse(ToBt(f * m), rel); break;
  }
}
// Force and Impulse work against the inertia ApplyMass took from the shape; the last branch adds t
// straight to the angular velocity.
void Rigidbody::AddTorque(Vec3 t, ForceMode mode) {
  if (!internal_ || internal_->kinematic || !Accept(this, "torque", t)) return;
  auto* b = internal_->body.get();
  if (mode == ForceMode::Force) b->applyTorque(ToBt(t));
  else if (mode == ForceMode::Impulse) b->applyTorqueImpulse(ToBt(t));
  else b->setAngularVelocity(b->getAngularVelocity() + ToBt(t));
}

}  // namespace engine
