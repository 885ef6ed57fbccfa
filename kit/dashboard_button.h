#pragma once
// A dashboard button of the driving screen, by kind. It binds its object's engine::Button (handler
// "DashboardButton.OnClicked", argument the kind's name) unless the scene bound another handler, and
// acts on the active player vehicle or the chase camera.
#include <functional>
#include <string>

#include "engine/component.h"

namespace kit {

enum class DashboardButtonType {
  Start,           // start the engine (runs the play scene's engine-start hook)
  Stop,            // stop the engine
  ABS, ESP, TCS,   // toggle the assists
  Headlights,
  LeftIndicator, RightIndicator, HazardLights,
  GearUp, GearDown,
  ChangeCamera,    // the chase camera's camera-change control
  AutoAcceleration,  // the game's cruise control: runs onAutoAcceleration
};
const char* DashboardButtonTypeName(DashboardButtonType t);

class DashboardButton : public engine::Component {
 public:
  DashboardButtonType buttonType = DashboardButtonType::Start;
  // Set by the play scene for the AutoAcceleration kind.
  std::function<void()> onAutoAcceleration;

  void OnClicked();
  void OnCreate() override;
};

}  // namespace kit
