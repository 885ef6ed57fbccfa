#pragma once
// The engine's start and stop buttons share one place on the HUD: the start button while the engine
// is off, the stop button while it runs or starts, so the button always says what a press will do.
#include "engine/component.h"

namespace kit {
class DriveController;
}

namespace game {

class EngineSwitch : public engine::Component {
 public:
  engine::GameObject* startBtn = nullptr;
  engine::GameObject* stopBtn = nullptr;
  kit::DriveController* truck = nullptr;  // the play scene's truck when left empty

  void Update() override;
};

}  // namespace game
