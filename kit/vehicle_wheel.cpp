#include "kit/vehicle_wheel.h"

#include "engine/engine.h"
#include "kit/drive_controller.h"

namespace kit {

void VehicleWheel::Start() {
  // The truck above this wheel, else the player's truck (a trailer's wheels).
  controller_ = gameObject()->GetComponentInParent<DriveController>();
  if (!controller_) controller_ = DriveController::activePlayerVehicle();
  rigid_ = controller_ ? controller_->GetComponent<engine::Rigidbody>() : nullptr;
  if (controller_) controller_->RegisterWheel(this);
}

void VehicleWheel::LateUpdate() {
  if (!wheelModel || !engine().watched()) return;
  engine::Vec3 p;
  engine::Quat q;
  GetWorldPose(p, q);
  // Into the model's parent space by its pose (no 4x4 inverse per wheel per frame).
  if (auto* parent = wheelModel->parent()) {
    engine::Quat inv = glm::conjugate(parent->rotation());
    engine::Vec3 s = parent->lossyScale();
    engine::Vec3 local = inv * (p - parent->position());
    if (s.x != 0 && s.y != 0 && s.z != 0) local /= s;
    wheelModel->SetLocalPosition(local);
    wheelModel->SetLocalRotation(inv * q);
  } else {
    wheelModel->SetPositionAndRotation(p, q);
  }
}

void VehicleWheel::OnDestroy() {
  if (controller_) controller_->UnregisterWheel(this);
  controller_ = nullptr;
}

}  // namespace kit
