#pragma once
// Hides a group of marker meshes (their colliders stay) and switches the group off a few seconds after
// each activation: waypoint containers stay visible to traffic rays just long enough.
#include <vector>

#include "engine/component.h"

namespace game {

class Disableit : public engine::Component {
 public:
  float Timervalue = 3;
  std::vector<engine::GameObject*> waypoints;

  void OnEnable() override;
  void Start() override;
  void Disableitnow();
};

}  // namespace game
