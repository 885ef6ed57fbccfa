#pragma once
// The truck's health: every crash lowers it; at zero the truck is wrecked and the damage page offers
// a repair or giving up.
#include "engine/component.h"
#include "engine/ui.h"

namespace game {

class DamageController : public engine::Component {
 public:
  static DamageController* instance;

  engine::Slider* damageSlider = nullptr;
  float damageRate = 2.5f;
  float totalDamage = 10;  // the truck's health
  engine::GameObject* damageObj = nullptr;
  engine::GameObject* damage_RepairingObj = nullptr;
  engine::GameObject* damage_PromptObj = nullptr;
  engine::Slider* repairSlider = nullptr;  // done at 10
  bool repairVehicleNow = false;
  float damageTaken = 0;  // run time: health lost to crashes this run, repairs not taken off
  engine::GameObject* OkayBtn = nullptr;

  void OnCreate() override;
  void OnDestroy() override;
  void Start() override;
  void Update() override;

  // Called by the truck's drive controller once per crash; severity 1 costs damageRate (see the
  // drive controller's onCrash), a harder crash more.
  void TruckDamage(float severity = 1);
  engine::Task SetDamageObjActive();
  engine::Task ResetDamage();
  void Damage_ContinueBtnclicked();
  void CancelBtnClicked();
  void Damage_OkaybtnClicked();
};

}  // namespace game
