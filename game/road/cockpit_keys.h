#pragma once
// Keyboard shortcuts of the driving screen: each key presses the on-screen control a player would tap
// (so a key does nothing while its button is hidden), and the indicator icons follow the truck's
// indicator state so the dashboard keeps the blinking icon shown while it is on.
#include "engine/component.h"

namespace game {

class CockpitKeys : public engine::Component {
 public:
  engine::GameObject* leftIndicatorIcon = nullptr;
  engine::GameObject* rightIndicatorIcon = nullptr;
  engine::GameObject* gearLever = nullptr;  // the dashboard's gear lever (scroll bar)

  void Update() override;

 private:
  bool PressHandler(const char* handler, const char* arg = "");
};

}  // namespace game
