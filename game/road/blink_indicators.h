#pragma once
// A dashboard indicator icon: blinks every 0.35 s while its object is active, with the tick sound.
#include "engine/component.h"

namespace game {

class BlinkIndicators : public engine::Component {
 public:
  static BlinkIndicators* instance;

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void BlinkOn();
  void BlinkOff();

 private:
  void ShowImage(bool on);
};

}  // namespace game
