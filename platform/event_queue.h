#pragma once
// Callbacks of an outside service, held until the main loop pumps the service (frame step 2), so the
// game only ever sees them on its own thread and between its own steps.
#include <deque>
#include <functional>

namespace platform {

class EventQueue {
 public:
  void Post(std::function<void()> fn) { queue_.push_back(std::move(fn)); }
  // Runs what was queued before this call; events posted while running wait for the next pump.
  void Pump() {
    if (queue_.empty()) return;  // most frames: a deque allocates even when empty
    std::deque<std::function<void()>> now;
    now.swap(queue_);
    for (auto& fn : now)
      if (fn) fn();
  }
  bool empty() const { return queue_.empty(); }
  size_t size() const { return queue_.size(); }

 private:
  std::deque<std::function<void()>> queue_;
};

}  // namespace platform
