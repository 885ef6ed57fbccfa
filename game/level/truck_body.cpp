#include "game/level/truck_body.h"

#include "game/level/trailer_trigger.h"

namespace game {

void SetTruckKinematic(engine::GameObject* truck, bool kinematic) {
  if (!truck) return;
  SetBodyKinematic(truck, kinematic);
  auto* tt = TrailerTrigger::_instance;
  if (tt && tt->trailerAttached && tt->truckTrailer && tt->truckTrailer->IsChildOf(truck))
    SetBodyKinematic(tt->truckTrailer, kinematic);
}

}  // namespace game
