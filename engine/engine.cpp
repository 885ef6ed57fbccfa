/*
 * Runs the game frame by frame and owns what lives in it: objects sit in two scenes, one
 * persistent and one replaced by loads, while flat lists of their components drive the per-frame
 * hooks. A frame advances the clocks, goes through input, fixed steps, starts, updates, timed
 * steps, tweens, late updates and rendering, and at its end carries out queued destruction and
 * then a pending load. While a cover is active, game time stands still and only components inside
 * covers get their starts and updates.
 */
#include "engine/engine.h"

#include <algorithm>
#include <cassert>
#include <chrono>

#include "engine/animator.h"
#include "engine/log.h"
#include "engine/physics.h"

namespace engine {
namespace {
Engine* g_current = nullptr;

// Calls f on an object before its children. The child list is read after f returns, so children
// that f adds are visited too.
template <class F>
void PreOrder(GameObject* o, F&& f) {
  f(o);
  auto kids = o->children();  // copy: hooks may re-parent
  for (auto* c : kids) PreOrder(c, f);
}
}  // namespace

Engine::Engine()
    : persistent_(std::make_unique<SceneData>()),
      active_(std::make_unique<SceneData>()),
      tweens_(time_),
      scheduler_(time_) {
  persistent_->name = "DontDestroyOnLoad";
  persistent_->persistent = true;
  active_->name = "";
  g_current = this;
  physics_ = std::make_unique<PhysicsWorld>(*this);
}

Engine::~Engine() {
  // Tear down scenes with their hooks while every service still exists.
  DestroySceneObjects(*active_);
  DestroySceneObjects(*persistent_);
  tweens_.CancelAll();
  services_.clear();
  physics_.reset();
  // Another engine may have become current since; its pointer is left alone.
  if (g_current == this) g_current = nullptr;
}

Engine& Engine::Current() {
  assert(g_current && "no engine");
  return *g_current;
}
bool Engine::HasCurrent() { return g_current != nullptr; }

Store& Engine::store() {
  if (!store_) store_ = Store::Open(":memory:");
  return *store_;
}
void Engine::SetStore(std::unique_ptr<Store> s) { store_ = std::move(s); }

// ---------------------------------------------------------------- frame

void Engine::Frame(double frameTime) {
  // One branch picks the timed copy of the frame; the untimed one has no clock reads beyond the
  // fixed-step total.
  if (phaseTimes_)
    RunFrame<true>(frameTime);
  else
    RunFrame<false>(frameTime);
}

template <bool Timed>
void Engine::RunFrame(double frameTime) {
  using Clock = std::chrono::steady_clock;
  using P = FramePhaseTimes;
  [[maybe_unused]] Clock::time_point mark;
  [[maybe_unused]] uint64_t count = 0;
  // Charges the time since the last lap to the given phase and moves the mark on, so the phases
  // join without gaps and no stretch counts twice.
  [[maybe_unused]] auto lap = [&](P::Phase phase) {
    if constexpr (Timed) {
      auto now = Clock::now();
      phaseTimes_->seconds[phase] += std::chrono::duration<double>(now - mark).count();
      mark = now;
      if (phaseTimes_->counter) {
        uint64_t c = phaseTimes_->counter();
        phaseTimes_->counted[phase] += c - count;
        count = c;
      }
    }
  };
  if constexpr (Timed) {
    if (phaseTimes_->counter) count = phaseTimes_->counter();
    mark = Clock::now();
  }

  // With several engines alive, Current() gives the one that was last built or last began a frame.
  g_current = this;
  // Decided once, as the frame begins: a cover opened during this frame covers from the next one.
  const bool cover = covered();
  time_.frameCount++;
  time_.unscaledDeltaTime = frameTime;
  time_.wallTime += frameTime;
  // Under a cover, time and realTime stand still and only wallTime and coveredTime move. For a
  // 0.016 s frame at a time scale of 0.5, an uncovered frame adds 0.008 to time and 0.016 to
  // realTime; a covered one adds nothing to either.
  if (cover) {
    time_.deltaTime = 0;
    time_.coveredTime += frameTime;
  } else {
    time_.deltaTime = frameTime * time_.timeScale;
    time_.realTime += frameTime;
    time_.time += time_.deltaTime;
  }

  if (inputHook_) inputHook_();                              // 1
  heldControls_.Apply(controls_, frameTime);
  // A copy is walked, so a pump may add or remove pumps: an added one first runs next frame, and a
  // removed one still runs in this frame, kept alive by its shared pointer.
  pumpsRunning_ = pumps_;                                    // 2
  for (auto& [_, p] : pumpsRunning_) (*p)();
  pumpsRunning_.clear();
  lap(P::kInput);
  if (!cover) {
    auto t0 = Clock::now();
    RunFixedSteps();                                         // 3
    fixedStepSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
  }
  lap(P::kFixedSteps);
  RunStarts(cover);                                          // 4
  lap(P::kStarts);
  RunUpdates(cover);                                         // 5
  lap(P::kUpdates);
  // Timed steps and tweens stop for objects inside a cover as well; a cover's components have only
  // Start, Update and LateUpdate to move them.
  if (!cover) scheduler_.Run();                              // 6
  lap(P::kTimedSteps);
  if (!cover) tweens_.Run();                                 // 7
  lap(P::kTweens);
  RunLateUpdates(cover);                                     // 8
  lap(P::kLateUpdates);
  if (renderHook_) renderHook_();                            // 9
  lap(P::kRender);
  EndOfFrame(cover);                                         // 10
  lap(P::kEndOfFrame);
  if constexpr (Timed) phaseTimes_->frames++;
}

// Steps physics in equal slices until fixedTime has caught up with game time. With a step of 0.02,
// fixedTime at 1.00 and time at 1.05, two steps run and reach 1.04; the 0.01 left over goes to
// Interpolate. During a step deltaTime reads as the fixed step, and it is put back afterwards so
// the later phases see the frame's own value.
void Engine::RunFixedSteps() {
  // Keeps rounding error from putting off a step that falls due exactly at the frame's time.
  const double eps = 1e-9;
  const double frameDelta = time_.deltaTime;
  int steps = 0;
  while (time_.fixedTime + time_.fixedDeltaTime <= time_.time + eps) {
    if (++steps > 8) {  // never spiral: drop what a single frame cannot catch up
      // At a step of 0.02, a frame of 0.5 s runs eight steps (0.16 s) and the other 0.34 s is not
      // simulated.
      time_.fixedTime = time_.time;
      break;
    }
    time_.inFixedStep = true;
    time_.deltaTime = time_.fixedDeltaTime;
    RunHook(fixedUpdaters_, &Component::noFixedUpdateInternal, &Component::FixedUpdate, false);
    physics_->Step(time_.fixedDeltaTime);
    time_.fixedTime += time_.fixedDeltaTime;
    time_.inFixedStep = false;
    time_.deltaTime = frameDelta;
  }
  physics_->Interpolate(time_.time - time_.fixedTime);
}

void Engine::RunStarts(bool coverOnly) {
  if (startQueue_.empty()) return;
  // Swapped with a kept list rather than moved out, so neither list gives up its capacity: enabling
  // a component that has not started yet (a brake light switched on) then allocates nothing.
  auto& queue = startRunning_;
  queue.clear();
  queue.swap(startQueue_);
  // A component enabled by one of these Start calls lands in the emptied startQueue_ and waits for
  // the next pass.
  for (Component* c : queue) {
    if (c->destroyedInternal) continue;
    if (coverOnly && !InCover(c->gameObject())) {
      startQueue_.push_back(c);  // the game under the cover starts it when it goes on
      // startQueuedInternal stays set, so enabling the component again in the meantime does not
      // queue it twice.
      continue;
    }
    // Cleared before the checks below, so a component found inactive here can queue again when it
    // is next enabled.
    c->startQueuedInternal = false;
    if (c->startedInternal) continue;
    if (!c->isActiveAndEnabled()) continue;  // starts when next enabled
    // Set before the call, so a Start that turns its own component off and on does not queue it
    // again.
    c->startedInternal = true;
    c->Start();
  }
}

// The flag behind none says that a class lacks the hook; the base version of the hook sets it, so
// a component without an override gets one call and then leaves the list. Only started components
// are called. As starts run after the fixed steps, a component's first FixedUpdate comes in the
// frame after its Start at the earliest.
void Engine::RunHook(std::vector<Component*>& list, bool Component::*none, void (Component::*hook)(),
                     bool coverOnly) {
  // Bounded by the size at the start (components made during the step wait for the next frame) and
  // by the current size (a load applied from a hook shrinks the list).
  size_t n = list.size();
  bool drop = false;
  for (size_t i = 0; i < n && i < list.size(); ++i) {
    Component* c = list[i];
    if (c->*none) {
      drop = true;
      continue;
    }
    // A class without the hook marks itself in the call; it is dropped on the next pass (not read
    // here: the hook may have applied a scene load that freed it).
    if (coverOnly && !InCover(c->gameObject())) continue;
    if (!c->destroyedInternal && c->startedInternal && c->isActiveAndEnabled()) (c->*hook)();
  }
  // Erased after the walk, since erasing during it would shift the entries still to be visited.
  if (drop) std::erase_if(list, [none](Component* c) { return c->*none; });
}

void Engine::RunUpdates(bool coverOnly) {
  RunHook(updaters_, &Component::noUpdateInternal, &Component::Update, coverOnly);
}

// Animators go first: their objects' components set goals in OnAnimatorIK, ApplyPose turns the
// limbs to them, and LateUpdate hooks then see the finished pose.
void Engine::RunLateUpdates(bool coverOnly) {
  // Covers carry no animators: the pass is the game's.
  size_t n = coverOnly ? 0 : animators_.size();
  for (size_t i = 0; i < n && i < animators_.size(); ++i) {
    auto* a = static_cast<Animator*>(animators_[i]);
    if (a->destroyedInternal || !a->isActiveAndEnabled()) continue;
    a->playTime += time_.deltaTime;
    // The count is taken before the hooks run, so a component added by one is first asked in the
    // next frame.
    auto comps = a->gameObject()->components().size();
    for (size_t k = 0; k < comps; ++k) {
      Component* c = a->gameObject()->components()[k].get();
      if (c->isActiveAndEnabled()) c->OnAnimatorIK(0);
    }
    a->ApplyPose();
  }
  RunHook(lateUpdaters_, &Component::noLateUpdateInternal, &Component::LateUpdate, coverOnly);
}

// Destruction comes before the load, so a load asked for by a destroy hook is still applied in
// this frame, unless a cover holds it back.
void Engine::EndOfFrame(bool covered) {
  if (!toDestroy_.empty()) {
    auto list = std::move(toDestroy_);
    toDestroy_.clear();
    for (auto* o : list) DestroyNow(o);
  }
  input_.EndFrame();
  // A load asked for under a cover (a callback of the network) would replace the scene the player
  // comes back to while it stands still: it waits for the game to go on.
  if (pendingLoad_ >= 0 && !covered) ApplyPendingLoad();
}

// Marks the tree under root as a cover. Null or a root already listed changes nothing, and
// DestroyNow takes a destroyed root off the list.
void Engine::AddCover(GameObject* root) {
  if (root && std::find(covers_.begin(), covers_.end(), root) == covers_.end()) covers_.push_back(root);
}

// A cover counts only while it is active in the hierarchy, so hiding its root is enough to let the
// game go on from the next frame.
bool Engine::covered() const {
  for (auto* c : covers_)
    if (c->activeInHierarchy()) return true;
  return false;
}

// Climbs the parent chain: an object is inside when it or one of its ancestors is a cover root,
// whether or not that cover is active now.
bool Engine::InCover(const GameObject* o) const {
  for (; o; o = o->parent())
    if (std::find(covers_.begin(), covers_.end(), o) != covers_.end()) return true;
  return false;
}

void Engine::SetApplicationPaused(bool paused) {
  // The platform may report the same state twice; components hear only of a change.
  if (paused == appPaused_) return;
  appPaused_ = paused;
  // Components a hook creates hear the next change; destruction waits for the end of the frame.
  auto live = live_;
  for (Component* c : live)
    if (!c->destroyedInternal && c->createdInternal && c->isActiveAndEnabled()) c->OnApplicationPause(paused);
}

// The token is what RemovePump takes. It comes from the same counter as the tokens of scene-loaded
// listeners, so the two kinds do not share numbers.
int Engine::AddPump(std::function<void()> fn) {
  int t = nextToken_++;
  pumps_.emplace_back(t, std::make_shared<const std::function<void()>>(std::move(fn)));
  return t;
}
void Engine::RemovePump(int token) {
  std::erase_if(pumps_, [&](auto& p) { return p.first == token; });
}

// ---------------------------------------------------------------- objects

SceneData* Engine::targetScene(GameObject* parent) const {
  // The parent decides first: a child made under a persistent object is persistent too, even while
  // a scene is being built.
  if (parent) return parent->scene();
  if (building_) return building_;
  return active_.get();
}

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
  SceneData* s = targetScene(parent);
  auto obj = std::make_unique<GameObject>(*this, std::move(name));
  GameObject* raw = obj.get();
  raw->SetSceneInternal(s);
  // The objects list owns everything in the scene at any depth; roots only points at the objects
  // without a parent, which loading and teardown start from.
  s->objects.push_back(std::move(obj));
  if (parent) {
    raw->SetParent(parent, false);
  } else {
    s->roots.push_back(raw);
  }
  return raw;
}

// Brings the scene's lists in line after a parent change: o already has its new parent, and
// oldParent is the one it left. A move between two parents of the same scene needs no change, as o
// was not a root before or after.
void Engine::NoteRootChanged(GameObject* o, GameObject* oldParent) {
  SceneData* s = o->scene();
  if (!s) return;
  if (!o->parent() && oldParent) {
    s->roots.push_back(o);
  } else if (o->parent() && !oldParent) {
    std::erase(s->roots, o);
  }
  // Joining a parent of another scene moves the subtree's ownership with it.
  if (o->parent() && o->parent()->scene() != s) {
    SceneData* to = o->parent()->scene();
    PreOrder(o, [&](GameObject* x) {
      auto it = std::find_if(s->objects.begin(), s->objects.end(), [&](auto& u) { return u.get() == x; });
      if (it != s->objects.end()) {
        // Only the owning pointer moves. The object keeps its address, so raw pointers to it stay
        // valid.
        to->objects.push_back(std::move(*it));
        s->objects.erase(it);
      }
      x->SetSceneInternal(to);
    });
  }
}

// Moves a whole tree out of the reach of scene loads. A child is detached from its parent first,
// since it could not outlive a parent that the next load destroys.
void Engine::MoveToPersistent(GameObject* root) {
  SceneData* s = root->scene();
  if (!s || s->persistent) return;
  if (root->parent()) root->SetParent(nullptr, true);
  // Left in this list, the root would be destroyed with the old scene by the next load, although
  // the persistent scene owns it.
  std::erase(s->roots, root);
  PreOrder(root, [&](GameObject* x) {
    auto it = std::find_if(s->objects.begin(), s->objects.end(), [&](auto& u) { return u.get() == x; });
    if (it != s->objects.end()) {
      persistent_->objects.push_back(std::move(*it));
      s->objects.erase(it);
    }
    x->SetSceneInternal(persistent_.get());
  });
  persistent_->roots.push_back(root);
  ++hierarchyEpoch;  // the root now comes earlier in the order of the open scenes' trees
}

// Enters the component in the per-frame lists, then creates and enables it at once if its object
// is active. On an inactive object, or while hooks are suspended, that is left to ActivateSubtree.
void Engine::OnComponentAttached(Component* c) {
  ++componentEpoch;
  live_.push_back(c);
  if (!c->noFixedUpdateInternal) fixedUpdaters_.push_back(c);
  if (!c->noUpdateInternal) updaters_.push_back(c);
  if (!c->noLateUpdateInternal) lateUpdaters_.push_back(c);
  if (dynamic_cast<Animator*>(c)) animators_.push_back(c);
  if (suspendHooks_ > 0) return;  // the builder's caller runs them once the tree is complete
  GameObject* o = c->gameObject();
  if (!o->activeInHierarchy()) return;
  // Set before the hook runs, so an activation caused by OnCreate does not create the component
  // again.
  c->createdInternal = true;
  c->OnCreate();
  // Checked afresh, because OnCreate may have turned off the component or its object.
  if (c->enabled() && !c->destroyedInternal && o->activeInHierarchy()) EnableComponent(c);
}

// enabledHookRanInternal makes OnEnable and OnDisable take turns, so overlapping calls from
// activation and SetEnabled do not repeat a hook. OnEnable runs at once, while Start waits in the
// queue for the frame's start phase.
void Engine::EnableComponent(Component* c) {
  if (c->enabledHookRanInternal || c->destroyedInternal) return;
  c->enabledHookRanInternal = true;
  c->OnEnable();
  if (!c->startedInternal && !c->startQueuedInternal) {
    c->startQueuedInternal = true;
    startQueue_.push_back(c);
  }
}

void Engine::DisableComponent(Component* c) {
  if (!c->enabledHookRanInternal) return;
  c->enabledHookRanInternal = false;
  c->OnDisable();
}

// Creates and enables what has become active, parents before children. An inactive child ends the
// descent there, and its subtree waits for its own activation.
void Engine::ActivateSubtree(GameObject* root) {
  if (suspendHooks_ > 0) return;
  std::function<void(GameObject*)> visit = [&](GameObject* o) {
    if (o->destroyed() || !o->activeSelf() || !o->activeInHierarchy()) return;
    // The size is read on each turn because a hook may add components. Those were already created
    // and enabled on being attached, and the flags keep that from happening twice here.
    for (size_t i = 0; i < o->components().size(); ++i) {
      Component* c = o->components()[i].get();
      if (c->destroyedInternal) continue;
      if (!c->createdInternal) {
        c->createdInternal = true;
        c->OnCreate();
      }
      if (c->enabled() && o->activeInHierarchy()) EnableComponent(c);
    }
    auto kids = o->children();
    for (auto* k : kids) visit(k);
  };
  visit(root);
}

void Engine::DeactivateSubtree(GameObject* root) {
  std::function<void(GameObject*)> visit = [&](GameObject* o) {
    // The root is let through because its own flag may already be off. A child that is off itself
    // had its components disabled earlier.
    if (o != root && !o->activeSelf()) return;
    for (size_t i = 0; i < o->components().size(); ++i) DisableComponent(o->components()[i].get());
    auto kids = o->children();
    for (auto* k : kids) visit(k);
  };
  visit(root);
  scheduler_.StopInactive();
}

// Only queues the object: it stays alive, can be found and gets its hooks until the end of the
// frame.
void Engine::Destroy(GameObject* o) {
  if (!o || o->destroyed()) return;
  if (std::find(toDestroy_.begin(), toDestroy_.end(), o) == toDestroy_.end()) toDestroy_.push_back(o);
}

void Engine::Destroy(GameObject* o, double delay) {
  if (!o) return;
  // The delayed call rides on the object's first component, or on a helper one.
  struct DelayedDestroy : Component {};
  // The new component owns the delayed call, so if o is destroyed sooner, DestroyNow cancels the
  // call and it does not run with a dead pointer.
  auto* holder = o->AddComponent<DelayedDestroy>();
  holder->Invoke([this, o] { Destroy(o); }, delay);
}

// Removes a tree at once, in a fixed order: the hooks run, then everything is marked destroyed and
// its timers and tweens are cancelled, then the engine's lists are swept, and the memory goes
// last. The sweeps find their entries by the marks, so the marks must be set before them.
void Engine::DestroyNow(GameObject* o) {
  if (o->destroyed()) return;
  // Disabled hooks first, then destroyed hooks, while the whole tree is still intact.
  if (o->activeInHierarchy()) {
    PreOrder(o, [&](GameObject* x) {
      if (!x->activeInHierarchy()) return;
      for (size_t i = 0; i < x->components().size(); ++i) DisableComponent(x->components()[i].get());
    });
  }
  std::vector<GameObject*> all;
  PreOrder(o, [&](GameObject* x) { all.push_back(x); });
  for (auto* x : all)
    for (size_t i = 0; i < x->components().size(); ++i) {
      Component* c = x->components()[i].get();
      // OnDestroy pairs with OnCreate: a component whose object was never active gets neither.
      if (c->createdInternal && !c->destroyedInternal) c->OnDestroy();
    }
  if (!covers_.empty())
    for (auto* x : all) std::erase(covers_, x);
  for (auto* x : all) {
    x->MarkDestroyedInternal();
    for (auto& c : x->components()) {
      c->destroyedInternal = true;
      scheduler_.StopOwnedBy(c.get());
      scheduler_.CancelInvokes(c.get(), nullptr);
    }
    tweens_.Cancel(x);
  }
  std::erase_if(live_, [](Component* c) { return c->destroyedInternal; });
  for (auto* list : {&fixedUpdaters_, &updaters_, &lateUpdaters_})
    std::erase_if(*list, [](Component* c) { return c->destroyedInternal; });
  std::erase_if(animators_, [](Component* c) { return c->destroyedInternal; });
  std::erase_if(startQueue_, [](Component* c) { return c->destroyedInternal; });
  std::erase_if(toDestroy_, [](GameObject* g) { return g->destroyed(); });
  SceneData* s = o->scene();
  if (o->parent()) {
    o->parent()->RemoveChildInternal(o);
  } else if (s) {
    std::erase(s->roots, o);
  }
  // Frees the whole tree, as descendants are owned by the same scene's list. Pointers to these
  // objects and their components are dead from here on.
  if (s) std::erase_if(s->objects, [](auto& u) { return u->destroyed(); });
}

void Engine::DestroySceneObjects(SceneData& s) {
  // Copied, because DestroyNow erases each root from the scene's own list.
  auto roots = s.roots;
  for (auto* r : roots) DestroyNow(r);
  s.objects.clear();
  s.roots.clear();
}

// Holds hooks back while the prefab is built, so OnCreate finds the whole tree complete and
// already in its place. The suspension is a counter: an Instantiate inside another build activates
// nothing itself and leaves that to the outermost caller.
GameObject* Engine::Instantiate(const Prefab& prefab, Vec3 pos, Quat rot, GameObject* parent) {
  ++suspendHooks_;
  GameObject* root = prefab.build(*this);
  --suspendHooks_;
  if (!root) return nullptr;
  if (parent) root->SetParent(parent, false);
  root->SetPositionAndRotation(pos, rot);
  if (suspendHooks_ == 0) ActivateSubtree(root);
  return root;
}

// A path with a slash begins at a root: "A/B/C" looks for "B/C" under each root named "A", trying
// the next such root if one lacks it. A bare name may match at any depth but must be unique; a
// second match gives null and sets ambiguous, which tells it from a name not found.
GameObject* Engine::FindObject(std::string_view path, bool* ambiguous) const {
  if (ambiguous) *ambiguous = false;
  if (path.empty()) return nullptr;
  size_t slash = path.find('/');
  if (slash != std::string_view::npos) {
    std::string_view rootName = path.substr(0, slash);
    for (auto* s : openScenes())
      for (auto* r : s->roots)
        if (!r->destroyed() && r->name == rootName)
          if (auto* f = r->Find(path.substr(slash + 1))) return f;
    return nullptr;
  }
  GameObject* found = nullptr;
  for (auto* s : openScenes())
    for (auto& o : s->objects)
      if (!o->destroyed() && o->name == path) {
        if (found) {
          if (ambiguous) *ambiguous = true;
          return nullptr;
        }
        found = o.get();
      }
  return found;
}

// Returns active objects only, whereas FindObject also finds inactive ones.
std::vector<GameObject*> Engine::FindObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  for (auto* s : openScenes())
    for (auto& o : s->objects)
      if (!o->destroyed() && o->tag == tag && o->activeInHierarchy()) out.push_back(o.get());
  return out;
}

void Engine::ForEachObject(const std::function<void(GameObject*)>& fn) const {
  for (auto* s : openScenes()) {
    // Objects that fn creates in this scene are left out, and the second bound in the loop covers
    // a list that fn shortens.
    size_t n = s->objects.size();
    for (size_t i = 0; i < n && i < s->objects.size(); ++i)
      if (!s->objects[i]->destroyed()) fn(s->objects[i].get());
  }
}

// The persistent scene comes first, so a path present in both scenes resolves to the persistent
// object.
std::array<SceneData*, 2> Engine::openScenes() const { return {persistent_.get(), active_.get()}; }

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(std::string name, int buildIndex, SceneBuilder builder) {
  // Drops whatever shares the name or the build index, so both stay unique. Registering "B" at 1
  // over "A" at 1 and "B" at 2 removes both older entries.
  std::erase_if(sceneDefs_, [&](auto& d) { return d.name == name || d.buildIndex == buildIndex; });
  sceneDefs_.push_back({std::move(name), buildIndex, std::move(builder)});
}

bool Engine::HasScene(const std::string& name) const {
  return std::any_of(sceneDefs_.begin(), sceneDefs_.end(), [&](auto& d) { return d.name == name; });
}

void Engine::LoadScene(const std::string& name) {
  for (auto& d : sceneDefs_)
    if (d.name == name) {
      // Only noted here and applied at the end of a frame; a later request before then replaces
      // this one.
      pendingLoad_ = d.buildIndex;
      return;
    }
  LogError("Scene '" + name + "' is not registered; the load is ignored");
}

void Engine::LoadScene(int buildIndex) {
  for (auto& d : sceneDefs_)
    if (d.buildIndex == buildIndex) {
      pendingLoad_ = buildIndex;
      return;
    }
  LogError("No scene at build position " + std::to_string(buildIndex) + "; the load is ignored");
}

void Engine::ApplyPendingLoad() {
  // A negative value means that no load is waiting, so build indexes have to be zero or more.
  if (pendingLoad_ < 0) return;
  int idx = pendingLoad_;
  // Cleared before loading, so a load requested by the new scene's own hooks is kept for a later
  // frame instead of being wiped.
  pendingLoad_ = -1;
  DoLoad(idx);
}

// Replaces the contents of the active scene and keeps the SceneData itself; the persistent scene
// is untouched.
void Engine::DoLoad(int buildIndex) {
  const SceneDef* def = nullptr;
  for (auto& d : sceneDefs_)
    if (d.buildIndex == buildIndex) def = &d;
  if (!def) return;
  // A scene never opens with the game's time stopped: nothing in the next scene would start it again.
  if (time_.timeScale == 0) {
    LogWarning("Scene '" + def->name + "' opens with the time scale at 0; setting it to 1");
    time_.timeScale = 1;
  }
  DestroySceneObjects(*active_);
  tweens_.Sweep();
  active_->name = def->name;
  active_->buildIndex = def->buildIndex;
  building_ = active_.get();
  // With hooks held until the builder is done, OnCreate can look up objects of the scene in
  // whatever order they were built.
  ++suspendHooks_;
  SceneBuilder builder = def->builder;  // the builder may register scenes
  builder(*this);
  --suspendHooks_;
  building_ = nullptr;
  auto roots = active_->roots;
  for (auto* r : roots)
    if (!r->destroyed() && r->scene() == active_.get()) ActivateSubtree(r);
  ++scenesLoaded_;
  // Copied so a listener may add or remove listeners; one removed meanwhile still gets this call.
  // Listeners hear of the scene after its OnCreate and OnEnable hooks but before its Start hooks,
  // which wait for the next start phase.
  auto listeners = sceneLoadedListeners_;
  std::string name = active_->name;
  for (auto& [_, fn] : listeners) fn(name);
}

const std::string& Engine::activeSceneName() const { return active_->name; }
int Engine::activeSceneIndex() const { return active_->buildIndex; }

int Engine::AddSceneLoadedListener(std::function<void(const std::string&)> fn) {
  int t = nextToken_++;
  sceneLoadedListeners_.emplace_back(t, std::move(fn));
  return t;
}
void Engine::RemoveSceneLoadedListener(int token) {
  std::erase_if(sceneLoadedListeners_, [&](auto& p) { return p.first == token; });
}

// ---------------------------------------------------------------- components

void Component::SetEnabled(bool e) {
  if (e == enabled_) return;
  enabled_ = e;
  // On an inactive object only the flag changes, and ActivateSubtree reads it later.
  if (!object_ || !createdInternal || !object_->activeInHierarchy()) {
    // Not yet created: the activation that creates it enables it.
    if (e && object_ && object_->activeInHierarchy() && !object_->engine().hooksSuspended()) {
      // Reached when, during one activation, a component's hook enables a later component that is
      // not yet created. The flag keeps ActivateSubtree from creating it a second time when it
      // gets there.
      createdInternal = true;
      OnCreate();
      object_->engine().EnableComponent(this);
    }
    return;
  }
  if (e)
    object_->engine().EnableComponent(this);
  else
    object_->engine().DisableComponent(this);
}

void Component::StartCoroutine(Task task) { engine().scheduler().Start(this, std::move(task)); }
void Component::StopAllCoroutines() { engine().scheduler().StopOwnedBy(this); }
void Component::Invoke(std::function<void()> fn, double seconds, std::string name) {
  engine().scheduler().Invoke(this, std::move(fn), seconds, std::move(name));
}
// A null name stands for every delayed call of this component.
void Component::CancelInvoke() { engine().scheduler().CancelInvokes(this, nullptr); }
void Component::CancelInvoke(const std::string& name) { engine().scheduler().CancelInvokes(this, &name); }
bool Component::IsInvoking(const std::string& name) const { return engine().scheduler().IsInvoking(this, name); }

}  // namespace engine
