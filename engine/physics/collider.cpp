// Colliders joining and leaving the world: a solid child of a body's compound, or an object of its own
// (static colliders and triggers); and the component's own calls.
#include <algorithm>

#include "engine/physics/world_impl.h"

namespace engine {

Rigidbody* PhysicsWorld::Impl::FindOwner(const Collider* c) {
  for (const GameObject* o = c->gameObject(); o; o = o->parent())
    for (auto& comp : o->components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()))
        if (rb->internal_) return rb;
  return nullptr;
}

void PhysicsWorld::Impl::AttachCollider(Collider* c, Rigidbody* owner) {
  auto* in = new Collider::Internal;
  c->internal_ = in;
  in->owner = owner;
  in->rec.kind = ObjRec::Single;
  in->rec.single = c;
  in->rec.rb = owner;
  in->rec.trigger = c->isTrigger;
  in->rec.id = nextId++;
  in->ownVersion = c->gameObject()->poseVersion();
  BuildShape(c, *in, owner != nullptr);
  if (owner && !c->isTrigger) {
    owner->internal_->solids.push_back(c);
    owner->internal_->shapeDirty = true;
    return;
  }
  in->obj = std::make_unique<btCollisionObject>();
  btCollisionShape* shape = in->shape.get();
  in->obj->setCollisionShape(shape);
  in->obj->setUserPointer(&in->rec);
  in->obj->setFriction(c->friction);
  in->obj->setRestitution(c->bounciness);
  int flags = in->obj->getCollisionFlags();
  if (c->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  if (owner) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    owner->internal_->triggers.push_back(c);
    owner->internal_->shapeDirty = true;  // computes its place on the body
  } else {
    flags |= btCollisionObject::CF_STATIC_OBJECT;
    in->obj->setWorldTransform(ColliderWorld(c));
    in->stamp = ChainStamp(c->gameObject());
    // Its pose kept from here on, so that a move drops it and bumps Engine::staticPoseEpoch.
    c->gameObject()->MarkStaticColliderInternal();
    in->seenWorld = c->gameObject()->worldPoseVersion();
  }
  in->obj->setCollisionFlags(flags);
  // A static collider sleeps: Bullet then leaves its box alone each step (we update it when game
  // code moves it) and files it with the other fixed proxies.
  in->obj->setActivationState(owner ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  world.addCollisionObject(in->obj.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  staticRays.dirty = moverRays.dirty = true;
}

void PhysicsWorld::Impl::DetachCollider(Collider* c) {
  auto* in = c->internal_;
  if (!in) return;
  if (in->owner && in->owner->internal_ && !in->owner->internal_->dying) {
    auto* bi = in->owner->internal_;
    std::erase(bi->solids, c);
    std::erase(bi->triggers, c);
    if (!c->isTrigger || !in->obj) {
      bi->shapeDirty = true;
      RebuildBody(in->owner);  // the compound must not keep a pointer to the shape we free
    }
  }
  if (in->obj) world.removeCollisionObject(in->obj.get());
  staticRays.dirty = moverRays.dirty = true;
  ForgetPairs(in->rec.id);
  delete in;
  c->internal_ = nullptr;
}

Collider::~Collider() {
  if (internal_ && gameObject()) WorldOf(this)->RemoveCollider(this);
}
void Collider::OnEnable() { WorldOf(this)->AddCollider(this); }
void Collider::OnDisable() { WorldOf(this)->RemoveCollider(this); }
void Collider::Refresh() {
  if (gameObject()) WorldOf(this)->RefreshCollider(this);
}
Rigidbody* Collider::attachedRigidbody() const {
  if (internal_) return internal_->owner;
  for (const GameObject* o = gameObject(); o; o = o->parent())
    if (auto* rb = o->GetComponent<Rigidbody>())
      if (rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

}  // namespace engine
