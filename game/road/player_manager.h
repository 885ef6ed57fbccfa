#pragma once
// On the player's truck: swaps its exterior model for the cockpit in driver view, switches the mirror
// cameras, takes control from the driver and gives it back, and holds where a coupled trailer sits.
// The chase camera calls the view operations at the end of each camera update.
#include "engine/component.h"
#include "engine/math.h"
#include "kit/vehicle_views.h"

namespace kit {
class DriveController;
class ChaseCamera;
}

namespace game {

class PlayerManager : public kit::VehicleViews {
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

  void EnableDriverView() override;
  void DisableDriverView() override;
  void EnableMirrorCamera();
  void DisableMirrorCamera();
  void StopTruck();
  void StartTruck();

  // The play scene's hooks on the chase camera: the button sound on each pass of the camera toggle,
  // and the driver-view camera placed at the trailer coupling's driver-view marker.
  static void WireCameraToggle(kit::ChaseCamera* camera);
};

}  // namespace game
