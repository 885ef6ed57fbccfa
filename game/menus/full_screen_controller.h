#pragma once
// The once-per-installation window reset of the first launch. On the phone it left and re-entered
// full screen; on the desktop the window stays as the player has it (windowed on a first launch,
// else the choice kept from F11 and the settings), so the reset only records that it has been done.
#include "engine/component.h"

namespace game {

class FullScreenController : public engine::Component {
 public:
  void OnCreate() override;
  // Records that the reset has been done, 1 s after the first launch's menu opened.
  void ShowFullScreen();
};

}  // namespace game
