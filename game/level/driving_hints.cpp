/*
 * Decides anew each frame which of the two hints shows, from whether the trailer is coupled,
 * whether a page covers the game and how long ago the first coupling was.
 */
#include "game/level/driving_hints.h"

#include "engine/engine.h"
#include "game/level/trailer_trigger.h"

namespace game {

void DrivingHints::Update() {
  bool coupled = TrailerTrigger::_instance && TrailerTrigger::_instance->trailerAttached;
  double now = engine().time().time;
  // A negative value means not coupled yet, so only the first coupling is recorded. Coupled at 20
  // s with the default 8 s, the route hint ends at 28 s, even if a page hid it for part of that
  // time.
  if (coupled && coupledAt_ < 0) coupledAt_ = now;
  bool covered = false;
  for (auto* p : pages) covered = covered || (p && p->activeInHierarchy());
  bool couple = !coupled && !covered;
  bool route = coupled && !covered && now - coupledAt_ < routeHintSeconds;
  if (coupleHint && coupleHint->activeSelf() != couple) coupleHint->SetActive(couple);
  if (routeHint && routeHint->activeSelf() != route) routeHint->SetActive(route);
}

}  // namespace game
