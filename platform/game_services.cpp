/*
 * Runs callbacks queued before this poll; ones they add wait.
 */
#include "platform/game_services.h"

namespace platform {

void GameServicesBase::Poll() {
  auto due = std::move(queue_);
  queue_.clear();
  for (auto& fn : due) fn();
}

}  // namespace platform
