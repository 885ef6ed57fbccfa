/*
 * Lays numbered marker copies on Space; the count rises only after a copy succeeds, so a failed
 * one leaves no gap in the names.
 */
#include "game/road/generate_way_points.h"

#include "engine/engine.h"
#include "engine/input.h"

namespace game {

void GenerateWayPoints::Update() {
  if (!engine::Input::GetKeyDown(engine::Key::Space) || !parentObj || !emptyCube) return;
  auto* o = gameObject();
  auto* copy = engine().Instantiate(*emptyCube, o->position(), o->rotation());
  if (!copy) return;
  ++count;
  copy->name = "waypoint" + std::to_string(count);
  copy->SetParent(parentObj, true);
}

}  // namespace game
