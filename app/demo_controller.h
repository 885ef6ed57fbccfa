#pragma once
// The demonstration scene's controller: a counter button, a volume slider with step buttons, an info
// panel that the back key also closes, a quit button, and a box truck that follows the shared driving
// controls. It stands in at build position 0 until the game's own first scene is registered.
#include "engine/component.h"
#include "engine/ui.h"

namespace app {

class DemoController : public engine::Component {
 public:
  static DemoController* instance;

  // Scene settings.
  engine::Text* counterText = nullptr;
  engine::Text* speedText = nullptr;
  engine::Slider* volumeSlider = nullptr;
  engine::GameObject* infoPanel = nullptr;
  engine::GameObject* truck = nullptr;
  float topSpeed = 20;      // metres per second
  float acceleration = 6;   // metres per second squared at full throttle
  float brakeRate = 12;
  float turnRate = 60;      // degrees per second at full steer and speed

  void OnCreate() override;
  void OnDestroy() override;
  void Update() override;

  // Button handlers.
  void PressBtnClicked();
  void VolumeBtnClicked(float step);
  void InfoBtnClicked();
  void CloseInfoBtnClicked();
  void QuitBtnClicked();

  int presses() const { return presses_; }
  float speed() const { return speed_; }

 private:
  int presses_ = 0;
  float speed_ = 0;
};

}  // namespace app
