#pragma once
// The truck's cruise control. Its object is active in the play scene with the component disabled, so
// `instance` is there before the dashboard's cruise button is pressed; that button opens the panel and
// enables the component, and from then on it drives the truck's top speed and throttle.
#include "engine/component.h"
#include "engine/ui.h"

namespace kit {
class DriveController;
}

namespace game {

class AutoAcceleration : public engine::Component {
 public:
  static AutoAcceleration* instance;

  engine::GameObject* autoPilotBtnsObj = nullptr;
  engine::Button* AutoPilotBtn = nullptr;
  engine::Text* speedtext = nullptr;
  // The toggle's caption, when set: says whether cruise is on, as the tint does.
  engine::Text* stateText = nullptr;
  float minimumSpeed = 60;
  float maximumSpeed = 0;
  float SpeedLimit = 0;
  kit::DriveController* carController = nullptr;
  bool autoPilot = false;

  void OnCreate() override;
  void OnDestroy() override;
  void OnEnable() override;
  void Update() override;

  void SetAutoPilotBtnsActive();
  void AutoPilotBtnClicked();
  void IncreaseSpeed();
  void DecreaseSpeed();

 private:
  void ShowSpeed();
};

}  // namespace game
