#pragma once
// Map-building aid: each Space press lays a copy of the marker template at the recorder's pose,
// named waypoint1, waypoint2, ... under parentObj, so traffic can match waypoints by name.
#include "engine/component.h"
#include "engine/resources.h"

namespace game {

class GenerateWayPoints : public engine::Component {
 public:
  engine::GameObject* parentObj = nullptr;
  // The marker template (our engine copies templates, not live objects).
  const engine::Prefab* emptyCube = nullptr;
  int count = 0;

  void Update() override;
};

}  // namespace game
