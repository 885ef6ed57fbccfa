#include "game/level/truck_body.h"

#include "game/level/trailer_trigger.h"

namespace game {

void SetTruckKinematic(engine::GameObject* truck, bool kinematic) {
  if (!truck) return;
  SetBodyKinematic(truck, kinematic);
  auto* tt = TrailerTrigger::_instance;
  if (tt && tt->trailerAttached && tt->truckTrailer && tt->truckTrailer->IsChildOf(truck)) {
    SetBodyKinematic(tt->truckTrailer, kinematic);
    // The load halts with the truck: left free, it would slide on at the old speed into the cab and
    // jack the truck's rear off the road.
    if (kinematic)
      tt->FreezGoodsValues();
    else
      tt->UnFreezGoodsValues();
  }
}

}  // namespace game
