#pragma once
// Timed steps as C++20 coroutines. A component starts one with StartCoroutine; it runs at once up to its
// first wait, then resumes in the frame's timed-step phase once the wait is over. It belongs to the
// component's object and ends when that object is deactivated or destroyed.
//
//   engine::Task GameManager::StopTimeLater() {
//     co_await engine::WaitSeconds(2);
//     ...
//   }
#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

class Task;
struct CoroutineEntry;

namespace detail {
// The entry whose coroutine is being resumed right now (waits register on it).
CoroutineEntry*& CurrentEntry();

struct TaskPromise {
  std::coroutine_handle<> continuation;
  Task get_return_object();
  std::suspend_always initial_suspend() noexcept { return {}; }
  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<TaskPromise> h) noexcept;
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception() { std::terminate(); }
};
}  // namespace detail

class Task {
 public:
  using promise_type = detail::TaskPromise;
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : h_(h) {}
  Task(Task&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() { reset(); }

  Handle release() { return std::exchange(h_, {}); }
  bool valid() const { return bool(h_); }

  // Awaiting a task runs it as part of the awaiting step.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent) noexcept;
  void await_resume() const noexcept {}

 private:
  void reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

inline Task detail::TaskPromise::get_return_object() {
  return Task(std::coroutine_handle<TaskPromise>::from_promise(*this));
}

enum class WaitKind { None, GameSeconds, RealSeconds, Frames };

// co_await WaitSeconds(s): resume once s seconds of game time have passed (stands still at time scale 0).
struct WaitSeconds {
  explicit WaitSeconds(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) noexcept;
  void await_resume() const noexcept {}
};

// co_await WaitRealSeconds(s): resume once s seconds of real (unscaled) time have passed.
struct WaitRealSeconds {
  explicit WaitRealSeconds(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) noexcept;
  void await_resume() const noexcept {}
};

// co_await NextFrame(): resume in the next frame's timed-step phase.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> h) noexcept;
  void await_resume() const noexcept {}
};

}  // namespace engine
