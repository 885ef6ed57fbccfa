/*
 * Keeps coroutines and delayed calls in two lists and runs those that are due. Start runs a task
 * at once up to its first wait; the awaiter then records the innermost handle and a wake time in
 * the current entry, and Run later resumes that handle. Awaiting a nested task moves the leaf
 * down, and finishing one moves it back to the parent. Cancelling marks entries, and Sweep erases
 * them once no Run is walking the lists.
 */
#include "engine/scheduler.h"

#include <algorithm>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/log.h"

namespace engine {

namespace detail {
// The entry being resumed, null outside Resume. Awaiters find their entry through it.
CoroutineEntry*& CurrentEntry() {
  static CoroutineEntry* current = nullptr;
  return current;
}

std::coroutine_handle<> TaskPromise::FinalAwaiter::await_suspend(std::coroutine_handle<TaskPromise> h) noexcept {
  auto cont = h.promise().continuation;
  if (cont) {
    if (auto* e = CurrentEntry()) e->leaf = cont;
    return cont;
  }
  // No parent is waiting: control goes back to whoever resumed the step.
  return std::noop_coroutine();
}
}  // namespace detail

std::coroutine_handle<> Task::await_suspend(std::coroutine_handle<> parent) noexcept {
  h_.promise().continuation = parent;
  if (auto* e = detail::CurrentEntry()) e->leaf = h_;
  return h_;
}

namespace {
void RegisterWait(std::coroutine_handle<> h, WaitKind kind, double amount) {
  auto* e = detail::CurrentEntry();
  if (!e) {
    LogError("A timed step waited outside StartCoroutine; it will never resume");
    return;
  }
  e->leaf = h;
  Engine::Current().scheduler().SetWait(e, kind, amount);
}
}  // namespace

void WaitSeconds::await_suspend(std::coroutine_handle<> h) noexcept { RegisterWait(h, WaitKind::GameSeconds, seconds); }
void WaitRealSeconds::await_suspend(std::coroutine_handle<> h) noexcept {
  RegisterWait(h, WaitKind::RealSeconds, seconds);
}
void NextFrame::await_suspend(std::coroutine_handle<> h) noexcept { RegisterWait(h, WaitKind::Frames, 1); }

Scheduler::~Scheduler() {
  for (auto& e : entries_)
    if (e->root) e->root.destroy();
}

void Scheduler::SetWait(CoroutineEntry* e, WaitKind kind, double amount) {
  e->wait = kind;
  switch (kind) {
    case WaitKind::GameSeconds: e->wakeAt = time_.time + amount; break;
    case WaitKind::RealSeconds: e->wakeAt = time_.realTime + amount; break;
    // A one-frame wait set in frame 10 wakes in frame 11.
    case WaitKind::Frames: e->wakeFrame = time_.frameCount + int64_t(amount); break;
    case WaitKind::None: break;
  }
}

namespace {
void Resume(CoroutineEntry* e) {
  auto*& cur = detail::CurrentEntry();
  // A step may start another from inside itself, so the outer entry is put back afterwards.
  CoroutineEntry* saved = cur;
  cur = e;
  e->running = true;
  // Cleared before resuming; a step that suspends without registering a wait keeps None and is
  // never due.
  e->wait = WaitKind::None;
  e->leaf.resume();
  e->running = false;
  cur = saved;
  // A step cancelled during its own run is destroyed here, once it has suspended.
  if (e->root && (e->root.done() || e->cancelled)) {
    e->root.destroy();
    e->root = {};
  }
}
}  // namespace

void Scheduler::Start(Component* owner, Task task) {
  if (!task.valid()) return;
  if (!owner || !owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
    LogWarning("A timed step was started on an inactive object and does not run");
    return;
  }
  auto entry = std::make_unique<CoroutineEntry>();
  entry->owner = owner;
  entry->object = owner->gameObject();
  entry->root = task.release();
  entry->leaf = entry->root;
  // The entry's address stays valid even if the step starts others and the vector grows.
  CoroutineEntry* raw = entry.get();
  entries_.push_back(std::move(entry));
  Resume(raw);
  if (!running_ && !raw->root) Sweep();
}

// Does nothing during Run, which holds indexes and raw pointers into both lists and sweeps when it
// ends.
void Scheduler::Sweep() {
  if (running_) return;
  std::erase_if(entries_, [](auto& e) { return !e->root && !e->running; });
  std::erase_if(invokes_, [](auto& i) { return i->cancelled; });
}

namespace {
void Cancel(CoroutineEntry& e) {
  if (e.cancelled) return;
  e.cancelled = true;
  // A running coroutine must not be destroyed under itself; Resume does it afterwards.
  if (!e.running && e.root) {
    e.root.destroy();
    e.root = {};
  }
}
}  // namespace

// Ends coroutines only; delayed calls are dropped through CancelInvokes.
void Scheduler::StopOwnedBy(const Component* owner) {
  for (auto& e : entries_)
    if (e->owner == owner) Cancel(*e);
  Sweep();
}

// Reads through the stored owner and object pointers, so call it before destroyed ones are freed.
void Scheduler::StopInactive() {
  for (auto& e : entries_)
    if (!e->cancelled && (e->owner->destroyedInternal || !e->object->activeInHierarchy())) Cancel(*e);
  Sweep();
}

void Scheduler::Invoke(Component* owner, std::function<void()> fn, double seconds, std::string name) {
  auto i = std::make_unique<InvokeEntry>();
  i->owner = owner;
  i->fn = std::move(fn);
  i->at = time_.time + seconds;
  i->name = std::move(name);
  invokes_.push_back(std::move(i));
}

// A null name cancels all of the owner's calls.
void Scheduler::CancelInvokes(const Component* owner, const std::string* name) {
  for (auto& i : invokes_)
    if (i->owner == owner && (!name || i->name == *name)) i->cancelled = true;
  Sweep();
}

bool Scheduler::IsInvoking(const Component* owner, const std::string& name) const {
  return std::any_of(invokes_.begin(), invokes_.end(),
                     [&](auto& i) { return !i->cancelled && i->owner == owner && i->name == name; });
}

// Counts waiting steps as well, not just one executing now.
size_t Scheduler::runningCount() const {
  return size_t(std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return bool(e->root); }));
}

void Scheduler::Run() {
  // Tolerance for rounding in summed times: a wake time of 1.0 is due at 0.99999995.
  const double eps = 1e-7;
  running_ = true;
  // Entries appended during the loop lie past n and are left for the next Run.
  size_t n = entries_.size();
  for (size_t k = 0; k < n; ++k) {
    CoroutineEntry* e = entries_[k].get();
    if (!e->root || e->cancelled || e->running) continue;
    bool due = false;
    switch (e->wait) {
      case WaitKind::GameSeconds: due = time_.time + eps >= e->wakeAt; break;
      case WaitKind::RealSeconds: due = time_.realTime + eps >= e->wakeAt; break;
      case WaitKind::Frames: due = time_.frameCount >= e->wakeFrame; break;
      case WaitKind::None: due = false; break;
    }
    if (due) Resume(e);
  }
  size_t m = invokes_.size();
  for (size_t k = 0; k < m; ++k) {
    InvokeEntry* i = invokes_[k].get();
    if (i->cancelled || time_.time + eps < i->at) continue;
    // Marked first, so IsInvoking no longer reports this call while it runs. Due calls run in the
    // order added, not by due time.
    i->cancelled = true;
    auto fn = std::move(i->fn);
    fn();
  }
  running_ = false;
  Sweep();
}

}  // namespace engine
