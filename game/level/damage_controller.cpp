/*
 * Takes crash costs off the truck's health and walks the player through the repair. TruckDamage
 * lowers the health; at zero it stops the level countdown and starts a coroutine that shows the
 * damage page with the truck frozen a second later. Continue sets repairVehicleNow, Update then
 * fills the repair bar, and Okay restarts the countdown and restores the health after half a
 * second. Cancel leads to the fail scene instead.
 */
#include "game/level/damage_controller.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"
#include "game/core/sound_manager.h"
#include "game/level/game_manager.h"
#include "game/level/level_manager.h"
#include "game/level/truck_body.h"
#include "game/results/level_fail.h"

namespace game {

DamageController* DamageController::instance = nullptr;

namespace {
void FreezeTruck(bool frozen) {
  auto* gm = GameManager::instance;
  if (gm && gm->myTruck) SetTruckKinematic(gm->myTruck, frozen);
}
}  // namespace

void DamageController::OnCreate() { instance = this; }

void DamageController::OnDestroy() {
  // Another controller may have registered itself by now, so the pointer is cleared only while it
  // still points here.
  if (instance == this) instance = nullptr;
}

void DamageController::Start() {
  damageSlider->maxValue = totalDamage;
  damageSlider->SetValue(totalDamage);
}

void DamageController::TruckDamage(float severity) {
  // A crash costs damageRate for the drive controller's reference impact, more or less as its energy
  // was; a bad reading counts as one crash.
  if (!std::isfinite(severity) || severity < 0) severity = 1;
  // With the default rate of 2.5 and health of 10, four crashes of severity 1 reach zero, as do
  // two of severity 2.
  totalDamage -= damageRate * severity;
  damageTaken += damageRate * severity;
  damageSlider->SetValue(totalDamage);
  if (totalDamage <= 0) {
    engine::Log("truck is damaged..repair the truck immediately");
    if (LevelManager::instance) LevelManager::instance->startTimer = false;
    StartCoroutine(SetDamageObjActive());
  }
}

engine::Task DamageController::SetDamageObjActive() {
  co_await engine::WaitSeconds(1);
  damageObj->SetActive(true);
  FreezeTruck(true);
}

void DamageController::Update() {
  if (!repairVehicleNow) return;
  // The step is per frame, not per second: from 0 the bar takes about 400 frames to reach 10. The
  // small margin in the test below accepts a sum that rounding left just under 10.
  repairSlider->SetValue(repairSlider->value() + 0.025f);
  if (repairSlider->value() >= 10 - 1e-4f) {
    repairVehicleNow = false;
    OkayBtn->SetActive(true);
  }
}

void DamageController::Damage_ContinueBtnclicked() {
  PlayButtonSound();
  damage_PromptObj->SetActive(false);
  damage_RepairingObj->SetActive(true);
  repairVehicleNow = true;
}

void DamageController::Damage_OkaybtnClicked() {
  PlayButtonSound();
  damage_RepairingObj->SetActive(false);
  damageObj->SetActive(false);
  damage_PromptObj->SetActive(true);
  if (LevelManager::instance) LevelManager::instance->startTimer = true;
  StartCoroutine(ResetDamage());
}

engine::Task DamageController::ResetDamage() {
  co_await engine::WaitSeconds(0.5);
  repairSlider->SetValue(0);
  totalDamage = 10;
  damageSlider->SetValue(10);
  // The freeze is lifted last, once the health and both bars are reset.
  FreezeTruck(false);
}

void DamageController::CancelBtnClicked() {
  PlayButtonSound();
  FreezeTruck(true);
  // The reason is static, so it outlives this scene; it has to be set before the load.
  LevelFail::reason = LevelFail::Reason::Wrecked;
  engine().LoadScene("0_LevelFail");
}

}  // namespace game
