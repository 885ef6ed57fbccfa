#pragma once
// Leaves and re-enters full-screen mode once per installation, so the window settles on the display.
#include "engine/component.h"

namespace game {

class FullScreenController : public engine::Component {
 public:
  void OnCreate() override;
  // Enters full screen and records that the reset has been done.
  void ShowFullScreen();
};

}  // namespace game
