/*
 * Runs callbacks once the engine's wall time reaches their deadline, in the order they were added.
 */
#include "engine/engine.h"
#include "platform/sim_ad_settings.h"

namespace platform {

double SimTimers::Now() const { return engine_.time().wallTime; }

void SimTimers::After(double seconds, std::function<void()> fn) { pending_.emplace_back(Now() + seconds, std::move(fn)); }

void SimTimers::RunDue() {
  const double now = Now();
  std::vector<std::function<void()>> due;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->first <= now) {
      due.push_back(std::move(it->second));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  // Callbacks run after the scan because one that calls After adds to pending_, which could
  // invalidate the iterator.
  for (auto& fn : due) fn();
}

}  // namespace platform
