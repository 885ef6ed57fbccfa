#pragma once
// On the player's truck: its mirrors, its two models (exterior and cockpit) and where a coupled
// trailer sits.
#include "engine/component.h"
#include "engine/math.h"

namespace kit {
class DriveController;
}

namespace game {

class PlayerManager : public engine::Component {
 public:
  static PlayerManager* _instance;

  kit::DriveController* truckDriveController = nullptr;
  engine::GameObject* mirror = nullptr;  // children 0 and 1 carry the left and right mirror cameras
  engine::Vec3 trailerAttachPosition{0, -1.4f, -5};
  engine::GameObject* truckBody = nullptr;
  engine::GameObject* truckDriverViewObj = nullptr;

  void OnCreate() override;
  void OnDestroy() override;
  void Start() override;

  void EnableMirrorCamera();
  void DisableMirrorCamera();
};

}  // namespace game
