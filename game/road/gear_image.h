#pragma once
// The D / R icon beside the dashboard's gear lever.
#include "engine/component.h"
#include "engine/ui.h"

namespace game {

class GearImage : public engine::Component {
 public:
  static GearImage* instance;
  engine::Image* gearD = nullptr;
  engine::Image* gearR = nullptr;

  void OnCreate() override;
  void OnDestroy() override;
  void Gear_D();
  void Gear_R();
};

}  // namespace game
