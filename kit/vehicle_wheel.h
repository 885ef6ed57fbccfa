#pragma once
// The kit's wheel: a ray-suspension wheel (engine::WheelCollider) driven by a drive controller. When it
// starts it takes its controller from the truck above it, or else from the active player vehicle (so a
// trailer's wheels brake with the truck that pulls it), and that controller's rigid body. Physically it
// always acts on the nearest rigid body above it (the trailer's own for a trailer wheel).
#include "engine/physics.h"

namespace kit {

class DriveController;

class VehicleWheel : public engine::WheelCollider {
 public:
  bool canPower = false;      // receives drive torque
  bool canSteer = false;      // follows the steering
  bool canBrake = true;       // follows the brake pedal
  bool canHandbrake = false;  // follows the handbrake
  float steeringMultiplier = 1;
  engine::GameObject* wheelModel = nullptr;  // the visible wheel, posed every frame

  DriveController* carController() const { return controller_; }
  engine::Rigidbody* rigid() const { return rigid_; }

  // The controller went away (it calls this on its wheels).
  void DetachController() { controller_ = nullptr; rigid_ = nullptr; }

  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  DriveController* controller_ = nullptr;
  engine::Rigidbody* rigid_ = nullptr;
};

}  // namespace kit
