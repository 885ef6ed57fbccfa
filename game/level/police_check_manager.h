#pragma once
// The police-check page: the check fills its bar by itself, then the player may continue.
#include "engine/component.h"
#include "engine/ui.h"

namespace game {

class PoliceCheckManager : public engine::Component {
 public:
  static PoliceCheckManager* instance;

  engine::Slider* policeCheckFillBar = nullptr;  // 0..100
  bool isPoliceChecking = false;
  engine::GameObject* continueBtn = nullptr;

  void OnCreate() override;
  void OnDestroy() override;
  void OnEnable() override;  // each showing starts a check
  void Update() override;

  engine::Task StartPoliceChecking();
  void ContinueBtnClicked();
};

}  // namespace game
