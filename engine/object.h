#pragma once
// Scene objects: name, tag, physics layer, active flag, transform and components. Objects are owned by
// their scene; every pointer to one elsewhere is non-owning.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/math.h"

namespace engine {

class Component;
class Engine;
struct SceneData;

class GameObject {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;  // physics layer 0..31

  Engine& engine() const { return *engine_; }
  SceneData* scene() const { return scene_; }

  // --- hierarchy ---
  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  int childCount() const { return int(children_.size()); }
  GameObject* GetChild(int i) const;
  // Re-parents; with worldPositionStays the world pose is kept, else the local pose.
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  // Child by relative path of names joined with '/'; nullptr if none (inactive children count).
  GameObject* Find(std::string_view path) const;
  // Names from the scene root joined with '/'.
  std::string Path() const;
  int SiblingIndex() const;
  bool IsChildOf(const GameObject* ancestor) const;

  // --- transform ---
  Vec3 localPosition() const { return localPos_; }
  void SetLocalPosition(Vec3 p);
  Quat localRotation() const { return localRot_; }
  void SetLocalRotation(Quat q);
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s);
  Vec3 localEulerAngles() const { return ToEulerDegrees(localRot_); }
  void SetLocalEulerAngles(Vec3 deg) { SetLocalRotation(EulerDegrees(deg)); }

  Vec3 position() const;
  void SetPosition(Vec3 p);
  Quat rotation() const;
  void SetRotation(Quat q);
  void SetPositionAndRotation(Vec3 p, Quat q);
  Vec3 eulerAngles() const { return ToEulerDegrees(rotation()); }
  void SetEulerAngles(Vec3 deg) { SetRotation(EulerDegrees(deg)); }
  Vec3 lossyScale() const;
  Mat4 localToWorld() const;
  Vec3 TransformPoint(Vec3 p) const;
  Vec3 InverseTransformPoint(Vec3 p) const;
  Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
  Vec3 InverseTransformDirection(Vec3 d) const { return glm::inverse(rotation()) * d; }
  Vec3 forward() const { return Forward(rotation()); }
  Vec3 right() const { return Right(rotation()); }
  Vec3 up() const { return Up(rotation()); }
  void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }
  void LookAt(Vec3 worldTarget);
  // Bumped on every pose change of this object or any ancestor-independent local change; the physics
  // layer compares it to notice moves made by game code.
  uint64_t poseVersion() const { return poseVersion_; }
  // The world pose as kept: worldPoseVersion() is bumped whenever a kept world pose is dropped by a
  // change of this object or of an ancestor, so while WorldPoseUnchangedSince(v) holds for a v it
  // returned, the world pose is the one seen then (false may still mean unchanged).
  uint64_t worldPoseVersion() const {
    (void)WorldMatrix();
    return worldVersion_;
  }
  bool WorldPoseUnchangedSince(uint64_t v) const { return (worldValid_ & kMatrixValid) && worldVersion_ == v; }

  // --- activation ---
  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  // Activating runs created (first time) and enabled hooks at once; deactivating runs disabled hooks
  // and ends the timed steps of the subtree.
  void SetActive(bool active);

  // --- components ---
  template <class T, class... A>
  T* AddComponent(A&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    // A class that declares none of the per-frame or per-step hooks is never put on the engine's lists
    // for them (a level has thousands of meshes and colliders, many of them inactive).
    using Hook = void (Component::*)();
    raw->noUpdateInternal = std::is_same_v<decltype(&T::Update), Hook>;
    raw->noLateUpdateInternal = std::is_same_v<decltype(&T::LateUpdate), Hook>;
    raw->noFixedUpdateInternal = std::is_same_v<decltype(&T::FixedUpdate), Hook>;
    AttachComponent(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Depth first, this object first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto* ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Survives every scene load (moves the root of this object into the persistent set).
  void DontDestroyOnLoad();
  bool persistent() const;
  bool destroyed() const { return destroyed_; }

  // Renders nothing by itself; the frontend reads this to draw a UI element or mesh in order.
  // Internal: used by the engine.
  void AttachComponent(std::unique_ptr<Component> c);
  void SetSceneInternal(SceneData* s) { scene_ = s; }
  void MarkDestroyedInternal();
  void SetPoseFromPhysicsInternal(Vec3 worldPos, Quat worldRot);
  void MarkStaticColliderInternal() { staticCollider_ = true; }
  void RemoveChildInternal(GameObject* child);
  // Where poseVersion() is kept, for a renderer to fetch ahead the objects it reads next.
  const void* poseVersionAddressInternal() const { return &poseVersion_; }

 private:
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto* ch : children_) ch->CollectInChildren<T>(out, includeInactive);
  }
  void Touch();
  // World pose cache: valid bits are cleared on this object and its subtree by every pose or parent
  // change. A valid child implies a valid parent, so clearing stops at the first subtree already clear.
  const Mat4& WorldMatrix() const;
  const Quat& WorldRotation() const;
  const Mat4& WorldInverse() const;
  void InvalidateWorld();
  enum : uint8_t { kMatrixValid = 1, kRotationValid = 2, kInverseValid = 4 };

  Engine* engine_;
  // activeInHierarchy is asked several times per component per frame; it is cached until the next
  // change of any active flag, parent or destruction (Engine::hierarchyEpoch). Kept beside engine_
  // so the check reads one cache line.
  mutable uint64_t activeCacheEpoch_ = UINT64_MAX;
  mutable bool activeCache_ = false;
  SceneData* scene_ = nullptr;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 localPos_{0};
  Quat localRot_{1, 0, 0, 0};
  Vec3 localScale_{1};
  bool active_ = true;
  bool destroyed_ = false;
  uint64_t poseVersion_ = 0;
  mutable uint8_t worldValid_ = 0;
  bool staticCollider_ = false;  // carries (or carried) a static collider: see Engine::staticPoseEpoch
  uint64_t worldVersion_ = 0;
  mutable Quat worldRot_{1, 0, 0, 0};
  mutable Mat4 world_{1};
  mutable Mat4 worldInv_{1};
};

}  // namespace engine
