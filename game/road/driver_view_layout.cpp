/*
 * Moves a set of objects between their scene places and their driver-view places, changing
 * position and anchor edges together.
 */
#include "game/road/driver_view_layout.h"

#include "engine/object.h"
#include "engine/ui.h"

namespace game {

DriverViewLayout* DriverViewLayout::instance = nullptr;

void DriverViewLayout::OnCreate() { instance = this; }

void DriverViewLayout::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void DriverViewLayout::Apply(bool driverView) {
  if (driverView == driverView_) return;
  driverView_ = driverView;
  // Homes are read before anything moves: driverView_ starts false, so the first call to get this
  // far is the one that turns the driver view on.
  if (homes_.size() != moves.size()) {
    homes_.clear();
    for (const Move& m : moves) {
      auto* a = m.object ? m.object->GetComponent<engine::Anchor>() : nullptr;
      homes_.push_back({m.object ? m.object->localPosition() : engine::Vec3(0), a ? a->edges : engine::Vec2(0)});
    }
  }
  for (size_t i = 0; i < moves.size(); ++i) {
    engine::GameObject* o = moves[i].object;
    if (!o) continue;
    auto* a = o->GetComponent<engine::Anchor>();
    if (!a) a = o->AddComponent<engine::Anchor>();
    if (driverView) {
      // The position given is 2D, so the object keeps its home depth.
      o->SetLocalPosition(engine::Vec3(moves[i].position, homes_[i].position.z));
      a->edges = moves[i].edges;
    } else {
      o->SetLocalPosition(homes_[i].position);
      a->edges = homes_[i].edges;
    }
  }
}

}  // namespace game
