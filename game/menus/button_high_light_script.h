#pragma once
// Attention pulse: after a delay, a button that stands at its natural size punches its scale for ever.
#include "engine/component.h"

namespace game {

class ButtonHighLightScript : public engine::Component {
 public:
  float changeAmount = 0.1f;  // punch amount on each axis
  float totalTime = 0.25f;    // half a punch cycle, seconds
  float delayTime = 2;        // wait before the pulse starts, seconds

  void Start() override;

 private:
  engine::Task Pulse();
};

}  // namespace game
