/*
 * Keeps scene objects in a parent-child tree and answers questions about their place, pose and
 * active state. Local position, rotation and scale are what is stored; the world matrix, rotation
 * and inverse are worked out on demand through the parent chain and cached behind valid bits. The
 * pose setters meant for game code end in Touch, which drops those caches down the subtree and
 * raises the counters that the physics code compares to notice moves. A change of parent, active
 * flag or destruction raises hierarchyEpoch, which makes the cached active answers stale at once.
 */
#include "engine/object.h"

#include <algorithm>

#include "engine/component.h"
#include "engine/engine.h"

namespace engine {

GameObject::GameObject(Engine& engine, std::string n) : name(std::move(n)), engine_(&engine) {}
GameObject::~GameObject() = default;

GameObject* GameObject::GetChild(int i) const {
  if (i < 0 || i >= int(children_.size())) return nullptr;
  return children_[size_t(i)];
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
  // Starts at the parent, so an object is not a child of itself; SetParent therefore tests p ==
  // this separately.
  for (const GameObject* p = parent_; p; p = p->parent_)
    if (p == ancestor) return true;
  return false;
}

void GameObject::RemoveChildInternal(GameObject* child) {
  children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

void GameObject::SetParent(GameObject* p, bool worldPositionStays) {
  // Refuses a parent that lies below this object, which would close a loop and make the walks up
  // the chain endless.
  if (p == parent_ || p == this || (p && p->IsChildOf(this))) return;
  // World pose and active state are read while the old parent is still in place; once parent_
  // changes they can no longer be worked out.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossyScale();
  bool wasActive = activeInHierarchy();
  GameObject* old = parent_;
  if (parent_) parent_->RemoveChildInternal(this);
  parent_ = p;
  InvalidateWorld();
  ++engine_->hierarchyEpoch;
  if (p) p->children_.push_back(this);
  engine_->NoteRootChanged(this, old);
  if (worldPositionStays) {
    if (p) {
      Quat pr = p->rotation();
      localRot_ = glm::inverse(pr) * wr;
      localPos_ = p->InverseTransformPoint(wp);
      Vec3 ps = p->lossyScale();
      // Divides out the parent's scale per axis: world scale 6 under a parent of 2 gives a local
      // 3. A parent axis of 0 cannot be divided out, so the world value is kept as it is.
      localScale_ = Vec3(ps.x ? ws.x / ps.x : ws.x, ps.y ? ws.y / ps.y : ws.y, ps.z ? ws.z / ps.z : ws.z);
    } else {
      localPos_ = wp;
      localRot_ = wr;
      localScale_ = ws;
    }
  }
  Touch();
  bool nowActive = activeInHierarchy();
  if (wasActive && !nowActive) engine_->DeactivateSubtree(this);
  if (!wasActive && nowActive) engine_->ActivateSubtree(this);
}

// An empty path returns this object, and a trailing slash is ignored. Among siblings of the same
// name the first one that is not destroyed is taken.
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (auto* c : cur->children_)
      if (!c->destroyed_ && c->name == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<GameObject*>(cur);
}

std::string GameObject::Path() const {
  std::string p = name;
  for (const GameObject* o = parent_; o; o = o->parent_) p = o->name + "/" + p;
  return p;
}

int GameObject::SiblingIndex() const {
  if (!parent_) return 0;
  auto& c = parent_->children_;
  return int(std::find(c.begin(), c.end(), this) - c.begin());
}

void GameObject::InvalidateWorld() {
  if (!worldValid_) return;
  worldValid_ = 0;
  ++worldVersion_;
  if (staticCollider_) ++engine_->staticPoseEpoch;
  for (auto* c : children_) c->InvalidateWorld();
}

void GameObject::Touch() {
  InvalidateWorld();
  ++poseVersion_;
  ++engine_->poseEpoch;
}

void GameObject::SetLocalPosition(Vec3 p) {
  localPos_ = p;
  Touch();
}
void GameObject::SetLocalRotation(Quat q) {
  localRot_ = glm::normalize(q);
  Touch();
}
void GameObject::SetLocalScale(Vec3 s) {
  localScale_ = s;
  Touch();
}

const Mat4& GameObject::WorldMatrix() const {
  if (!(worldValid_ & kMatrixValid)) {
    Mat4 local = glm::translate(Mat4(1), localPos_) * glm::mat4_cast(localRot_) * glm::scale(Mat4(1), localScale_);
    world_ = parent_ ? parent_->WorldMatrix() * local : local;
    worldValid_ |= kMatrixValid;
  }
  return world_;
}

const Quat& GameObject::WorldRotation() const {
  if (!(worldValid_ & kRotationValid)) {
    worldRot_ = parent_ ? parent_->WorldRotation() * localRot_ : localRot_;
    worldValid_ |= kRotationValid;
  }
  return worldRot_;
}

const Mat4& GameObject::WorldInverse() const {
  if (!(worldValid_ & kInverseValid)) {
    worldInv_ = glm::inverse(WorldMatrix());
    worldValid_ |= kInverseValid;
  }
  return worldInv_;
}

Mat4 GameObject::localToWorld() const { return WorldMatrix(); }

Vec3 GameObject::position() const {
  if (!parent_) return localPos_;
  return parent_->TransformPoint(localPos_);
}

Quat GameObject::rotation() const { return WorldRotation(); }

Vec3 GameObject::lossyScale() const {
  if (!parent_) return localScale_;
  return parent_->lossyScale() * localScale_;
}

Vec3 GameObject::TransformPoint(Vec3 p) const { return Vec3(WorldMatrix() * Vec4(p, 1)); }

Vec3 GameObject::InverseTransformPoint(Vec3 p) const { return Vec3(WorldInverse() * Vec4(p, 1)); }

void GameObject::SetPosition(Vec3 p) {
  localPos_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Touch();
}

void GameObject::SetRotation(Quat q) {
  localRot_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
  Touch();
}

void GameObject::SetPositionAndRotation(Vec3 p, Quat q) {
  SetPosition(p);
  SetRotation(q);
}

// Like SetPosition and SetRotation together, but leaves poseEpoch alone, so a write-back from
// physics does not by itself trigger a search for objects moved by game code.
void GameObject::SetPoseFromPhysicsInternal(Vec3 p, Quat q) {
  localPos_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  localRot_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
  InvalidateWorld();
  ++poseVersion_;
}

void GameObject::LookAt(Vec3 target) {
  Vec3 d = target - position();
  if (glm::length(d) < 1e-6f) return;
  d = glm::normalize(d);
  Vec3 up(0, 1, 0);
  // Looking almost straight up or down leaves no usable sideways direction with the y axis as up,
  // so z takes its place.
  if (std::abs(glm::dot(d, up)) > 0.999f) up = Vec3(0, 0, 1);
  // quatLookAtLH looks down +z, matching Forward().
  SetRotation(glm::quatLookAtLH(d, up));
}

// Recomputes through the parents once per hierarchyEpoch and answers from the cache otherwise, so
// whatever changes an input of this test must raise the epoch.
bool GameObject::activeInHierarchy() const {
  if (activeCacheEpoch_ != engine_->hierarchyEpoch) {
    activeCache_ = active_ && !destroyed_ && (!parent_ || parent_->activeInHierarchy());
    activeCacheEpoch_ = engine_->hierarchyEpoch;
  }
  return activeCache_;
}

void GameObject::MarkDestroyedInternal() {
  destroyed_ = true;
  ++engine_->hierarchyEpoch;
}

void GameObject::SetActive(bool a) {
  if (a == active_ || destroyed_) return;
  // Under an inactive parent only the flag changes: the subtree was not active before and is not
  // now, so no hooks run.
  bool parentActive = !parent_ || parent_->activeInHierarchy();
  active_ = a;
  ++engine_->hierarchyEpoch;
  if (!parentActive) return;
  if (a)
    engine_->ActivateSubtree(this);
  else
    engine_->DeactivateSubtree(this);
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) {
  c->SetObjectInternal(this);
  Component* raw = c.get();
  components_.push_back(std::move(c));
  engine_->OnComponentAttached(raw);
}

void GameObject::DontDestroyOnLoad() {
  GameObject* root = this;
  while (root->parent_) root = root->parent_;
  engine_->MoveToPersistent(root);
}

bool GameObject::persistent() const { return scene_ && scene_->persistent; }

}  // namespace engine
