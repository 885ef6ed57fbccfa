#pragma once
// A button that runs the orchestrator's TwitterFollow with its RewardCoins when clicked.
#include <cstdint>

#include "engine/component.h"

namespace game {

class TwitterFollowHandler : public engine::Component {
 public:
  int32_t RewardCoins = 0;
  // Binds the button on this object (if any) to Clicked.
  void OnCreate() override;
  void Clicked();
};

}  // namespace game
