#pragma once
// Runs timed steps (coroutines) and delayed calls in the frame's timed-step phase.
#include <coroutine>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/task.h"

namespace engine {

class Component;
class GameObject;
struct TimeState;

struct CoroutineEntry {
  Component* owner = nullptr;
  GameObject* object = nullptr;
  std::coroutine_handle<> root;
  std::coroutine_handle<> leaf;  // the innermost awaited task, resumed when the wait is over
  WaitKind wait = WaitKind::None;
  double wakeAt = 0;
  int64_t wakeFrame = 0;
  bool cancelled = false;
  bool running = false;
};

class Scheduler {
 public:
  explicit Scheduler(TimeState& time) : time_(time) {}
  ~Scheduler();

  void Start(Component* owner, Task task);
  // Ends every step owned by the component / running on an object that is no longer active.
  void StopOwnedBy(const Component* owner);
  void StopInactive();
  void Invoke(Component* owner, std::function<void()> fn, double seconds, std::string name);
  void CancelInvokes(const Component* owner, const std::string* name);
  bool IsInvoking(const Component* owner, const std::string& name) const;
  // Resumes due steps, then runs due delayed calls; those added meanwhile wait for the next frame.
  void Run();
  size_t runningCount() const;
  // Called by awaiters.
  void SetWait(CoroutineEntry* e, WaitKind kind, double amount);

 private:
  void Sweep();
  struct InvokeEntry {
    Component* owner;
    std::function<void()> fn;
    double at;
    std::string name;
    bool cancelled = false;
  };
  TimeState& time_;
  std::vector<std::unique_ptr<CoroutineEntry>> entries_;
  std::vector<std::unique_ptr<InvokeEntry>> invokes_;
  bool running_ = false;
};

}  // namespace engine
