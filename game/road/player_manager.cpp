/*
 * Switches the player's truck between exterior and cockpit, and turns driver control and the
 * mirrors on or off. The two view methods are mirror images: each swaps the truck models, then the
 * driver-view image and normal minimap held by GameManager, then the layout. The singletons are
 * checked at each use, so the truck part still works without them.
 */
#include "game/road/player_manager.h"

#include "engine/render.h"
#include "engine/ui.h"
#include "game/core/sound_manager.h"
#include "game/level/game_manager.h"
#include "game/level/trailer_trigger.h"
#include "game/road/driver_view_layout.h"
#include "kit/chase_camera.h"
#include "kit/drive_controller.h"

namespace game {

PlayerManager* PlayerManager::_instance = nullptr;

namespace {
// Callers must pass a non-null mirror; children beyond the first two are left alone, and fewer are
// accepted.
void SetMirrorCameras(engine::GameObject* mirror, bool on) {
  for (int i = 0; i < 2 && i < mirror->childCount(); ++i)
    if (auto* cam = mirror->GetChild(i)->GetComponent<engine::Camera>()) cam->SetEnabled(on);
}
void Show(engine::GameObject* o, bool on) {
  if (o) o->SetActive(on);
}
}  // namespace

void PlayerManager::OnCreate() { _instance = this; }

void PlayerManager::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

void PlayerManager::Start() {
  // Until this lookup, StopTruck and StartTruck do nothing unless the field was set beforehand.
  truckDriveController = GetComponent<kit::DriveController>();
  DisableMirrorCamera();  // mirrors start off in every level
}

// A change made here needs its opposite in DisableDriverView, or the cockpit state lingers after
// leaving the view.
void PlayerManager::EnableDriverView() {
  Show(truckBody, false);
  Show(truckDriverViewObj, true);
  if (auto* gm = GameManager::instance) {
    if (gm->DriverViewImg) Show(gm->DriverViewImg->gameObject(), true);
    Show(gm->normalMinimap, false);
  }
  if (DriverViewLayout::instance) DriverViewLayout::instance->Apply(true);
}

void PlayerManager::DisableDriverView() {
  Show(truckBody, true);
  Show(truckDriverViewObj, false);
  if (auto* gm = GameManager::instance) {
    if (gm->DriverViewImg) Show(gm->DriverViewImg->gameObject(), false);
    Show(gm->normalMinimap, true);
  }
  if (DriverViewLayout::instance) DriverViewLayout::instance->Apply(false);
}

void PlayerManager::EnableMirrorCamera() {
  if (!mirror) return;
  mirror->SetActive(true);
  SetMirrorCameras(mirror, true);
}

void PlayerManager::DisableMirrorCamera() {
  if (!mirror) return;
  mirror->SetActive(false);
  SetMirrorCameras(mirror, false);
}

// Takes control away and clears the brake input, so this call itself applies no braking.
// StartTruck restores control only.
void PlayerManager::StopTruck() {
  if (!truckDriveController) return;
  truckDriveController->canControl = false;
  truckDriveController->brakeInput = 0;
}

void PlayerManager::StartTruck() {
  if (truckDriveController) truckDriveController->canControl = true;
}

void PlayerManager::WireCameraToggle(kit::ChaseCamera* camera) {
  if (!camera) return;
  // Both callbacks capture nothing and look up their singletons when called, so they hold no
  // pointer to a manager that may since have been destroyed.
  camera->onCameraChangeClick = [] {
    if (Sound_Manager::_instance && Sound_Manager::_instance->Sound_Button) Sound_Manager::_instance->Sound_Button->Play();
  };
  camera->onDriverView = [] {
    if (TrailerTrigger::_instance) TrailerTrigger::_instance->CamPosForDriverView();
  };
}

}  // namespace game
