#pragma once
// The driver's hands in the cockpit: the steering wheel turns with the truck's front wheels and the
// hands follow it through a set of reference poses, placed by the animator's inverse kinematics.
#include "engine/animator.h"
#include "engine/component.h"
#include "engine/math.h"

namespace kit {
class DriveController;
}

namespace game {

class hands : public engine::Component {
 public:
  engine::Animator* anim = nullptr;
  kit::DriveController* carController = nullptr;
  engine::GameObject* Steeringobj = nullptr;
  engine::Quat rot{1, 0, 0, 0};
  float steerangle = 0;
  engine::GameObject* leftIkTarget = nullptr;
  engine::GameObject* rightIkTarget = nullptr;
  engine::GameObject* leftIkTarget2 = nullptr;
  engine::GameObject* leftIkTarget3 = nullptr;
  engine::GameObject* leftIkTarget4 = nullptr;
  engine::GameObject* leftIkTarget5 = nullptr;
  engine::GameObject* rightIkTarget2 = nullptr;
  engine::GameObject* rightIkTarget3 = nullptr;
  engine::GameObject* rightIkTarget4 = nullptr;
  engine::GameObject* rightIkTarget5 = nullptr;
  engine::GameObject* hintLeft = nullptr;
  engine::GameObject* hintRight = nullptr;
  float ikWeightLeft1 = 1;
  float ikWeightRight1 = 1;
  float leftHandAngle = 0;
  float rightHandAngle = 0;
  engine::Quat leftHandDefaulRot{1, 0, 0, 0}, rightHandDefaulRot{1, 0, 0, 0};
  engine::Vec3 leftHandDefaultPos{0}, rightHandDefaultPos{0};
  engine::Quat leftHandDefaulRot3{1, 0, 0, 0}, rightHandDefaulRot3{1, 0, 0, 0};
  engine::Vec3 leftHandDefaultPos3{0}, rightHandDefaultPos3{0};
  engine::Quat leftHandDefaulRot5{1, 0, 0, 0}, rightHandDefaulRot5{1, 0, 0, 0};
  engine::Vec3 leftHandDefaultPos5{0}, rightHandDefaultPos5{0};

  void Start() override;
  void Update() override;
  void OnAnimatorIK(int layer) override;

  // One frame's pose for the wheel angle s (after the smoothing); public so the poses can be checked.
  void ApplyPose(float s);

 private:
  void RightHand(float s);
  void LeftHand(float s);
};

}  // namespace game
