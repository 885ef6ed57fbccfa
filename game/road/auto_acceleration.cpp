/*
 * Cruise control works on the truck's DriveController. Enabling the component looks the controller
 * up and notes its top speed. Update then refreshes the caption and tint every frame and, with
 * cruise on, holds the throttle, while the plus and minus methods move maxSpeed in steps of 5.
 */
#include "game/road/auto_acceleration.h"

#include <cstdio>

#include "engine/ui_style.h"
#include "game/level/game_manager.h"
#include "kit/drive_controller.h"

namespace game {

AutoAcceleration* AutoAcceleration::instance = nullptr;

void AutoAcceleration::OnCreate() { instance = this; }

void AutoAcceleration::OnDestroy() {
  // A newer object may already have registered itself, and its pointer must survive this one's
  // destruction.
  if (instance == this) instance = nullptr;
}

void AutoAcceleration::OnEnable() {
  auto* gm = GameManager::instance;
  carController = gm && gm->myTruck ? gm->myTruck->GetComponent<kit::DriveController>() : nullptr;
  // Read here because Update and the buttons overwrite maxSpeed; IncreaseSpeed tests against this
  // value.
  if (carController) maximumSpeed = carController->maxSpeed;
}

void AutoAcceleration::SetAutoPilotBtnsActive() {
  if (autoPilotBtnsObj) autoPilotBtnsObj->SetActive(true);
  SetEnabled(true);
}

void AutoAcceleration::Update() {
  if (!carController) return;
  auto* img = AutoPilotBtn ? AutoPilotBtn->GetComponent<engine::Image>() : nullptr;
  const char* state = autoPilot ? "CRUISE ON" : "CRUISE OFF";
  if (stateText && stateText->text != state) stateText->text = state;
  if (autoPilot) {
    // Only the colour changes; the image keeps its own alpha.
    if (img) img->color = {engine::style::kOn.r, engine::style::kOn.g, engine::style::kOn.b, img->color.a};
    if (carController->direction == 1) carController->throttleInput = 1;
  } else {
    if (img) img->color = {1, 1, 1, img->color.a};
    carController->maxSpeed = 0;
  }
}

void AutoAcceleration::AutoPilotBtnClicked() {
  autoPilot = !autoPilot;
  if (carController) carController->maxSpeed = minimumSpeed;
}

void AutoAcceleration::IncreaseSpeed() {
  if (!carController || carController->maxSpeed > maximumSpeed) return;
  carController->maxSpeed += 5;
  ShowSpeed();
}

void AutoAcceleration::DecreaseSpeed() {
  // With the minimum at 60, a step from 65 lands on 60, while at 64 it is refused because it would
  // end below the minimum.
  if (!carController || carController->maxSpeed < minimumSpeed + 5) return;
  carController->maxSpeed -= 5;
  ShowSpeed();
}

void AutoAcceleration::ShowSpeed() {
  SpeedLimit = carController->maxSpeed;
  // Shortest decimal form: 65 shows as 65, 117.5 as 117.5.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", double(SpeedLimit));
  if (speedtext) speedtext->text = std::string(buf) + "\n KM/H";
}

}  // namespace game
