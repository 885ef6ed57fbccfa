#pragma once
// The leaderboard button: binds the button on its own object when its scene starts.
#include "engine/component.h"

namespace game {

class ShowLBHandler : public engine::Component {
 public:
  void Start() override;
  void BuyClicked();
};

}  // namespace game
