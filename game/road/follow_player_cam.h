#pragma once
// Keeps its object (the minimap camera) above the truck, looking down along the truck's heading.
#include "engine/component.h"

namespace game {

class FollowPlayerCam : public engine::Component {
 public:
  bool followPlayer = false;
  engine::GameObject* player = nullptr;

  void OnCreate() override;
  void LateUpdate() override;
};

}  // namespace game
