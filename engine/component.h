#pragma once
// Components: behaviour attached to a scene object, with lifecycle hooks the engine calls in the frame
// order of engine.h. Public fields are settings the scene builder fills before the created hook runs.
#include <functional>
#include <string>

#include "engine/object.h"
#include "engine/task.h"

namespace engine {

class Collider;
struct Collision;

class Component {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject* gameObject() const { return object_; }
  Engine& engine() const { return object_->engine(); }
  bool enabled() const { return enabled_; }
  // Enabling an active component runs its enabled hook (and start, before its next step).
  void SetEnabled(bool e);
  bool isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

  template <class T>
  T* GetComponent() const { return object_->GetComponent<T>(); }

  // --- hooks ---
  virtual void OnCreate() {}   // once, when its object is first active
  virtual void OnEnable() {}   // each time it becomes active and enabled
  virtual void Start() {}      // once, before its first per-frame step
  // The per-frame and per-step hooks a class does not override mark the component, and the engine
  // stops calling them: most components of a level (meshes, colliders, lights) have none, and a visit
  // to each of them three times a frame cost more than the game's own steps.
  virtual void Update() { noUpdateInternal = true; }          // per frame
  virtual void LateUpdate() { noLateUpdateInternal = true; }  // per frame, after timed steps and tweens
  virtual void FixedUpdate() { noFixedUpdateInternal = true; }  // per physics step
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider* other) {}
  virtual void OnTriggerExit(Collider* other) {}
  virtual void OnCollisionEnter(const Collision& collision) {}
  virtual void OnPointerDown() {}
  virtual void OnPointerUp() {}
  virtual void OnAnimatorIK(int layer) {}
  virtual void OnApplicationPause(bool paused) {}  // the app went to the background / came back

  // --- timed steps (owned by this object: end on deactivation or destruction) ---
  void StartCoroutine(Task task);
  void StopAllCoroutines();
  // Delayed call; owned by this component, ends when it is destroyed.
  void Invoke(std::function<void()> fn, double seconds, std::string name = {});
  // Cancels every delayed call of this component, or those with the given name.
  void CancelInvoke();
  void CancelInvoke(const std::string& name);
  bool IsInvoking(const std::string& name) const;

  // Internal state used by the engine.
  void SetObjectInternal(GameObject* o) { object_ = o; }
  bool createdInternal = false;
  bool startedInternal = false;
  bool startQueuedInternal = false;
  bool enabledHookRanInternal = false;
  bool destroyedInternal = false;
  bool noUpdateInternal = false;
  bool noLateUpdateInternal = false;
  bool noFixedUpdateInternal = false;

 private:
  GameObject* object_ = nullptr;
  bool enabled_ = true;
};

}  // namespace engine
