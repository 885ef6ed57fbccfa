#pragma once
// The engine: owns the open scenes and every service, and runs the frame.
//
// Frame order (Frame):
//   1 input or script commands (input hook), then what the on-screen driving controls hold
//   2 platform callbacks handed over to the main loop (pumps)
//   3 fixed steps: as many physics steps of fixed game time as the scaled frame time owes (none while
//     the time scale is 0); each runs the fixed-step hooks, steps physics, then sends trigger-entered
//     and contact-entered notifications
//   4 start steps due
//   5 per-frame steps
//   6 timed steps whose wait is over, then delayed calls that are due
//   7 tweens
//   8 animator inverse-kinematics pass, then late per-frame steps
//   9 render (desktop; render hook)
//  10 end of frame: destroyed objects freed, then a pending scene load
//
// A covered frame (a full-screen advertisement is open, AddCover): the game under it stands still,
// as a phone's app does while an advertisement covers it. Steps 1, 2 and 9 run; 4, 5 and 8 run only
// for the covers' own components; 3, 6 and 7 do not run; destroyed objects are freed but a pending
// load waits for the first frame without a cover. Game time and realTime stand still, wallTime goes
// on. The frame after the last cover closes goes on from where the game stood.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/application.h"
#include "engine/audio.h"
#include "engine/component.h"
#include "engine/input.h"
#include "engine/object.h"
#include "engine/render.h"
#include "engine/resources.h"
#include "engine/scheduler.h"
#include "engine/store.h"
#include "engine/tween.h"

namespace engine {

class PhysicsWorld;

struct SceneData {
  std::string name;
  int buildIndex = -1;
  bool persistent = false;
  std::vector<std::unique_ptr<GameObject>> objects;  // every object of the scene, roots and children
  std::vector<GameObject*> roots;                    // root objects in order
};

struct TimeState {
  double time = 0;             // game time, seconds
  double realTime = 0;         // unscaled time since start, seconds; stands still under a cover
  double wallTime = 0;         // frame time added up over every frame, covered ones too (platform)
  double coveredTime = 0;      // the part of wallTime spent under a cover
  double deltaTime = 0;        // scaled frame time (fixed step length during fixed steps)
  double unscaledDeltaTime = 0;
  double fixedDeltaTime = 1.0 / 60.0;
  double timeScale = 1;
  double fixedTime = 0;
  int64_t frameCount = 0;
  bool inFixedStep = false;
};

using SceneBuilder = std::function<void(Engine&)>;

// Wall-clock seconds spent in each step of the frame order, added up over the frames run while the
// engine has this record (Engine::SetPhaseTimes; benchmarks and profiling only). With a counter set
// (a benchmark's allocation count, say), each phase also adds up how far the counter moved in it.
struct FramePhaseTimes {
  enum Phase {
    kInput,        // 1-2 input hook and pumps
    kFixedSteps,   // 3 fixed-step hooks, physics steps, trigger and contact notifications
    kStarts,       // 4
    kUpdates,      // 5
    kTimedSteps,   // 6 timed steps and delayed calls
    kTweens,       // 7
    kLateUpdates,  // 8 inverse kinematics and late per-frame steps
    kRender,       // 9
    kEndOfFrame,   // 10 frees and scene loads
    kPhaseCount
  };
  double seconds[kPhaseCount] = {};
  uint64_t counted[kPhaseCount] = {};
  uint64_t (*counter)() = nullptr;
  int64_t frames = 0;
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine made last that is still alive (controllers reach services through it).
  static Engine& Current();
  static bool HasCurrent();

  // Runs the frame order once with the given unscaled frame time.
  void Frame(double frameTime);

  // --- objects ---
  // A new active object in the scene being built, else the active scene (or under parent).
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // Marks the object and its subtree; freed at the end of the frame.
  void Destroy(GameObject* obj);
  void Destroy(GameObject* obj, double delaySeconds);
  // Builds a copy of the template at the pose; its hooks run after it is fully built.
  GameObject* Instantiate(const Prefab& prefab, Vec3 position, Quat rotation, GameObject* parent = nullptr);
  // An object by path from a scene root ("Canvas/Menu/PlayBtn") or by a name unique among the open
  // scenes; inactive objects count. nullptr when none or ambiguous (ambiguous set when so).
  GameObject* FindObject(std::string_view pathOrName, bool* ambiguous = nullptr) const;
  // Active objects with the tag.
  std::vector<GameObject*> FindObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (auto* s : openScenes())
      for (auto& o : s->objects)
        if (!o->destroyed() && (includeInactive || o->activeInHierarchy()))
          if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  // Calls fn for every live object of every open scene, persistent first.
  void ForEachObject(const std::function<void(GameObject*)>& fn) const;

  // --- scenes ---
  void RegisterScene(std::string name, int buildIndex, SceneBuilder builder);
  // The load happens at the end of the frame; a second request in the same frame replaces the first.
  // A time scale of 0 left from the old scene is set back to 1 (with a warning) as the new one opens.
  void LoadScene(const std::string& name);
  void LoadScene(int buildIndex);
  bool HasScene(const std::string& name) const;
  // Applies a pending load now (start-up, tests that build a scene directly).
  void ApplyPendingLoad();
  const std::string& activeSceneName() const;
  int activeSceneIndex() const;
  bool loadPending() const { return pendingLoad_ >= 0; }
  int AddSceneLoadedListener(std::function<void(const std::string&)> fn);
  void RemoveSceneLoadedListener(int token);
  // The persistent set first, then the active scene.
  std::array<SceneData*, 2> openScenes() const;
  SceneData* activeScene() const { return active_.get(); }
  SceneData* persistentScene() const { return persistent_.get(); }
  int scenesLoaded() const { return scenesLoaded_; }

  // --- services ---
  TimeState& time() { return time_; }
  const TimeState& time() const { return time_; }
  PhysicsWorld& physics() { return *physics_; }
  TweenManager& tweens() { return tweens_; }
  Scheduler& scheduler() { return scheduler_; }
  Store& store();
  void SetStore(std::unique_ptr<Store> store);
  RenderSettings& renderSettings() { return renderSettings_; }
  InputState& input() { return input_; }
  Controls& controls() { return controls_; }
  // Half the interface canvas the window shows (engine::ui::VisibleHalfSize).
  Vec2 uiHalfSize() const { return uiHalfSize_; }
  void SetUiHalfSize(Vec2 half) { uiHalfSize_ = half; }
  // The player's sound levels (music, effects), applied by the desktop mixer.
  AudioLevels& audioLevels() { return audioLevels_; }
  // What the on-screen driving controls hold; folded into controls() in step 1 of each frame.
  HeldControls& heldControls() { return heldControls_; }
  Application& app() { return app_; }
  Resources& resources() { return resources_; }
  AudioClips& audioClips() { return audioClips_; }

  // --- covering overlays ---
  // The object (a full-screen advertisement) covers the game from the next frame until it is
  // destroyed or deactivated: frames are covered frames (see the frame order above).
  void AddCover(GameObject* root);
  // The frame being run is (or the next frame will be) a covered one.
  bool covered() const;
  // The object is a cover or inside one.
  bool InCover(const GameObject* o) const;

  // --- application pause ---
  // The app went to the background (the desktop window lost focus or was minimised) or came back:
  // every live component's OnApplicationPause hears it, once per change.
  void SetApplicationPaused(bool paused);
  bool applicationPaused() const { return appPaused_; }

  // --- onlookers ---
  // Whether anyone sees the frames. The headless runner says no: components whose only work is to
  // place or light what is drawn (the chase camera's follow, ground shadows, wheel models, lamps)
  // skip it then, as nothing in the game reads those. On by default, so a test sees them placed.
  bool watched() const { return watched_; }
  void SetWatched(bool on) { watched_ = on; }

  // --- frame hooks ---
  void SetInputHook(std::function<void()> fn) { inputHook_ = std::move(fn); }
  void SetRenderHook(std::function<void()> fn) { renderHook_ = std::move(fn); }
  // A platform service's pump, called once per frame in step 2.
  int AddPump(std::function<void()> fn);
  void RemovePump(int token);

  // --- outside-service slots ---
  // Clients of outside services (web, push, game services), by type. The platform layer installs them
  // so a test can hand its fakes to one engine; they are released after the scenes are torn down.
  template <class T>
  T* service() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  template <class T>
  void SetService(std::shared_ptr<T> s) {
    services_[std::type_index(typeid(T))] = std::move(s);
  }

  // --- internal (objects and components call these) ---
  void OnComponentAttached(Component* c);
  void ActivateSubtree(GameObject* o);    // created + enabled hooks where due
  void DeactivateSubtree(GameObject* o);  // disabled hooks, ends timed steps
  void EnableComponent(Component* c);
  void DisableComponent(Component* c);
  void MoveToPersistent(GameObject* root);
  bool hooksSuspended() const { return suspendHooks_ > 0; }
  void NoteRootChanged(GameObject* o, GameObject* oldParent);
  uint64_t poseEpoch = 0;  // bumped by every pose change made by game code
  // Bumped when the kept world pose of an object that carries a static collider is dropped (it or an
  // ancestor moved): the physics step looks at its static colliders only then.
  uint64_t staticPoseEpoch = 0;
  double fixedStepSeconds = 0;  // wall-clock seconds spent in fixed steps (profiling only)
  // Times every phase of the following frames into sink (nullptr: stop). The engine does not own it.
  void SetPhaseTimes(FramePhaseTimes* sink) { phaseTimes_ = sink; }
  uint64_t hierarchyEpoch = 0;  // bumped by every change of an active flag, a parent or a destruction
  uint64_t componentEpoch = 0;  // bumped by every component attached (lists of components kept by type)

 private:
  template <bool Timed>
  void RunFrame(double frameTime);
  void RunFixedSteps();
  void RunStarts(bool coverOnly);
  void RunHook(std::vector<Component*>& list, bool Component::*none, void (Component::*hook)(), bool coverOnly);
  void RunUpdates(bool coverOnly);
  void RunLateUpdates(bool coverOnly);
  void EndOfFrame(bool covered);
  void DoLoad(int buildIndex);
  void DestroyNow(GameObject* o);
  void DestroySceneObjects(SceneData& s);
  void ResumeHooks();
  SceneData* targetScene(GameObject* parent) const;

  struct SceneDef {
    std::string name;
    int buildIndex;
    SceneBuilder builder;
  };

  TimeState time_;
  std::unique_ptr<SceneData> persistent_;
  std::unique_ptr<SceneData> active_;
  SceneData* building_ = nullptr;
  std::vector<SceneDef> sceneDefs_;
  int pendingLoad_ = -1;
  int scenesLoaded_ = 0;
  std::vector<std::pair<int, std::function<void(const std::string&)>>> sceneLoadedListeners_;
  int nextToken_ = 1;

  std::vector<Component*> live_;        // created components, in creation order
  // The same, less those whose class turned out to have no such hook (the default marks them).
  std::vector<Component*> fixedUpdaters_, updaters_, lateUpdaters_;
  std::vector<Component*> animators_;   // the animators among them (their pass runs every frame)
  std::vector<Component*> startQueue_;
  std::vector<Component*> startRunning_;  // the queue RunStarts is working through
  std::vector<GameObject*> toDestroy_;
  std::vector<GameObject*> suspendedRoots_;
  std::vector<GameObject*> covers_;
  bool appPaused_ = false;
  int suspendHooks_ = 0;
  double fixedAccumulator_ = 0;
  FramePhaseTimes* phaseTimes_ = nullptr;

  std::unique_ptr<PhysicsWorld> physics_;
  TweenManager tweens_;
  Scheduler scheduler_;
  std::unique_ptr<Store> store_;
  RenderSettings renderSettings_;
  InputState input_;
  Controls controls_;
  HeldControls heldControls_;
  AudioLevels audioLevels_;
  Vec2 uiHalfSize_{960, 540};
  Application app_;
  Resources resources_;
  AudioClips audioClips_;
  std::function<void()> inputHook_;
  std::function<void()> renderHook_;
  bool watched_ = true;
  // Shared, so step 2 can run a copy of the list (a pump may add or remove pumps) without copying
  // the functions themselves: the copy reuses pumpsRunning_'s storage and allocates nothing.
  using PumpFn = std::shared_ptr<const std::function<void()>>;
  std::vector<std::pair<int, PumpFn>> pumps_, pumpsRunning_;
  std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
};

// Time of the current engine, as controllers read it.
struct Time {
  static float deltaTime() { return float(Engine::Current().time().deltaTime); }
  static float unscaledDeltaTime() { return float(Engine::Current().time().unscaledDeltaTime); }
  static float fixedDeltaTime() { return float(Engine::Current().time().fixedDeltaTime); }
  static double time() { return Engine::Current().time().time; }
  static double realtimeSinceStartup() { return Engine::Current().time().realTime; }
  static float timeScale() { return float(Engine::Current().time().timeScale); }
  static void SetTimeScale(float s) { Engine::Current().time().timeScale = s < 0 ? 0 : s; }
  static int64_t frameCount() { return Engine::Current().time().frameCount; }
};

// Helpers for the current engine.
inline GameObject* NewObject(std::string name, GameObject* parent = nullptr) {
  return Engine::Current().CreateObject(std::move(name), parent);
}
inline void Destroy(GameObject* o) { Engine::Current().Destroy(o); }

}  // namespace engine
