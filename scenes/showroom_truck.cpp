#include "scenes/showroom_truck.h"

#include <string>

#include "engine/engine.h"
#include "scenes/play/play_parts.h"

namespace scenes {

engine::GameObject* MakeShowroomTruck(engine::GameObject* parent, int index, engine::Vec3 localPos) {
  auto* root = parent->engine().CreateObject("Truck" + std::to_string(index), parent);
  root->SetLocalPosition(localPos);
  int i = ((index % play::kTruckCount) + play::kTruckCount) % play::kTruckCount;
  // The very model the road shows, raised so its tyres stand on the root's floor 1 m below it (the
  // garage puts each truck back at height 1).
  auto* model = play::BuildTruckExterior(root, i);
  model->SetLocalPosition({0, kShowroomWheelBottom - 1.f, 0});
  root->SetActive(false);
  return root;
}

}  // namespace scenes
