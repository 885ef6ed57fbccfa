// The configurable joint as a Bullet 6-DOF constraint between two bodies.
#include <algorithm>
#include <cmath>

#include "engine/physics/world_impl.h"

namespace engine {

// The world keeps a raw pointer to the constraint, so it is removed there before being freed. Does
// nothing when the joint has none.
void PhysicsWorld::Impl::DropConstraint(ConfigurableJoint* j) {
  if (!j->internal_ || !j->internal_->constraint) return;
  world.removeConstraint(j->internal_->constraint.get());
  j->internal_->constraint.reset();
  j->internal_->a = j->internal_->b = nullptr;
}

// Brings each joint's constraint in line with its current bodies and settings. One that no longer
// matches is dropped and rebuilt from the pose at that moment.
void PhysicsWorld::Impl::SyncJoints() {
  for (auto* j : joints) {
    if (!j->internal_) j->internal_ = new ConfigurableJoint::Internal;
    auto* ji = j->internal_;
    auto* self = j->GetComponent<Rigidbody>();
    Rigidbody* other = j->connectedBody();
    btRigidBody* a = self && self->internal_ ? self->internal_->body.get() : nullptr;
    btRigidBody* b = other && other->internal_ ? other->internal_->body.get() : nullptr;
    bool want = a && b && j->isActiveAndEnabled();
    if (ji->constraint && (!want || ji->a != a || ji->b != b || j->dirty_)) DropConstraint(j);
    j->dirty_ = false;
    if (!want || ji->constraint) continue;
    // Frames: the anchor on this body, and the same world frame seen from the connected body.
    btTransform frameA = MakeTf(j->anchor - self->internal_->comApplied, kIdentity);
    // Both frames describe the same world pose, so the constraint starts without error and the
    // present relative rotation becomes its zero angle.
    btTransform world_ = a->getWorldTransform() * frameA;
    btTransform frameB = b->getWorldTransform().inverse() * world_;
    ji->constraint = std::make_unique<btGeneric6DofConstraint>(*a, *b, frameA, frameB, true);
    auto* c = ji->constraint.get();
    c->setLinearLowerLimit(btVector3(0, 0, 0));
    c->setLinearUpperLimit(btVector3(0, 0, 0));
    // Bullet frees an axis whose lower limit exceeds its upper; -1 marks that case. A pitch of 180
    // gives 1..-1 (free), 15 gives about -0.26..0.26.
    auto lim = [](float deg) { return deg >= 180 ? -1.0f : glm::radians(std::abs(deg)); };
    // Y is the constraint's middle Euler angle, usable only within 90 degrees either way, so a
    // yawLimit of 180 still yields 85.
    float px = lim(j->pitchLimit), py = lim(std::min(j->yawLimit, 85.0f)), pz = lim(j->rollLimit);
    c->setAngularLowerLimit(btVector3(px < 0 ? 1 : -px, py < 0 ? 1 : -py, pz < 0 ? 1 : -pz));
    c->setAngularUpperLimit(btVector3(px < 0 ? -1 : px, py < 0 ? -1 : py, pz < 0 ? -1 : pz));
    world.addConstraint(c, !j->enableCollision);
    ji->a = a;
    ji->b = b;
  }
  jointsDirty = false;
}

ConfigurableJoint::~ConfigurableJoint() {
  if (gameObject()) WorldOf(this)->RemoveJoint(this);
}
void ConfigurableJoint::SetConnectedBody(Rigidbody* body) {
  connected_ = body;
  if (gameObject()) WorldOf(this)->JointChanged(this);
}
void ConfigurableJoint::OnEnable() {
  // Without a connected body SyncJoints would build nothing, so no change is reported.
  if (gameObject() && connected_) WorldOf(this)->JointChanged(this);
}
void ConfigurableJoint::OnDisable() {
  if (gameObject()) WorldOf(this)->JointChanged(this);
}

}  // namespace engine
