#pragma once
// Turns the showroom's platform slowly about the vertical axis.
#include "engine/component.h"

namespace game {

class Turntable : public engine::Component {
 public:
  float degreesPerSecond = 20;
  void Update() override;
};

}  // namespace game
