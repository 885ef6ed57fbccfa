#pragma once
// The on-screen pedals and steering wheel of the play screen, for a mouse or a touch screen: shown
// while the player's setting says so (by default on a touch screen, see keys::kOnScreenControls),
// with the wheel's picture turning as the truck steers.
#include "engine/component.h"

namespace game {

class OnScreenControls : public engine::Component {
 public:
  static OnScreenControls* instance;
  engine::GameObject* controls = nullptr;  // the pedals and the wheel
  engine::GameObject* wheel = nullptr;     // turns with the steering

  // The player's setting, or the default for this screen.
  static bool Enabled();
  // Stores the player's setting and shows or hides the controls of the open play scene.
  static void SetEnabled(bool on);

  void OnCreate() override;
  void OnDestroy() override;
  void OnEnable() override;
  void Update() override;
  // Shows or hides the controls as the setting now says.
  void Refresh();

 private:
  float shownTurn_ = 0;
};

}  // namespace game
