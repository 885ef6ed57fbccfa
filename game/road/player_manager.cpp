#include "game/road/player_manager.h"

#include "engine/render.h"
#include "kit/drive_controller.h"

namespace game {

PlayerManager* PlayerManager::_instance = nullptr;

namespace {
void SetMirrorCameras(engine::GameObject* mirror, bool on) {
  for (int i = 0; i < 2 && i < mirror->childCount(); ++i)
    if (auto* cam = mirror->GetChild(i)->GetComponent<engine::Camera>()) cam->SetEnabled(on);
}
}  // namespace

void PlayerManager::OnCreate() { _instance = this; }

void PlayerManager::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

void PlayerManager::Start() {
  truckDriveController = GetComponent<kit::DriveController>();
  DisableMirrorCamera();  // mirrors start off in every level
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

}  // namespace game
