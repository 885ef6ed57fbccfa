/*
 * Walks the spawn points, instantiates a randomly numbered traffic prefab at each, and collects
 * the MovingAICar components. Empty entries and models that fail to load are passed over, so one
 * bad point does not stop the others.
 */
#include "game/road/create_a_iplayers.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"
#include "game/road/moving_ai_car.h"

namespace game {

CreateAIplayers* CreateAIplayers::Obj = nullptr;

void CreateAIplayers::OnDestroy() {
  if (Obj == this) Obj = nullptr;
}

void CreateAIplayers::Start() {
  Obj = this;
  for (auto* spawn : Allvehicles) {
    if (!spawn) continue;
    int n = engine::Random::Range(1, 12);
    std::string name = "Prefabs/AI_Moving_Vehicle" + std::to_string(n);
    const engine::Prefab* p = engine().resources().Load(name);
    if (!p) {
      engine::LogError("Traffic model \"" + name + "\" is not registered; spawn point left empty");
      continue;
    }
    auto* v = engine().Instantiate(*p, spawn->position(), spawn->rotation());
    // The car component is looked for on the model's first child, not on its root.
    if (!v || v->childCount() == 0) continue;
    if (auto* car = v->GetChild(0)->GetComponent<MovingAICar>()) {
      Allmovingvehilces.push_back(car);
      // Every car gets the first container; later entries are not used here.
      if (!Waypointscontainers.empty()) car->waypointContainer = Waypointscontainers[0];
    }
  }
}

}  // namespace game
