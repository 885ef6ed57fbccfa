/*
 * Animates the driver's hands on the steering wheel. Start stores the rest poses of the grip
 * targets; Update smooths a wheel angle from the truck's steering, turns the wheel and has both
 * hands posed for that angle. Posing only moves the IK target objects; OnAnimatorIK then passes
 * their world poses to the animator. Each hand runs through bands of the angle, turning with its
 * grip, letting go, and taking hold at another place.
 */
#include "game/road/hands.h"

#include <algorithm>

#include "engine/engine.h"
#include "kit/drive_controller.h"
#include "kit/vehicle_wheel.h"

namespace game {

using engine::EulerDegrees;
using engine::GameObject;
using engine::Vec3;

namespace {
GameObject* Root(GameObject* o) {
  while (o && o->parent()) o = o->parent();
  return o;
}
// Moves a target's world pose the fraction t of the way to the reference's.
void Towards(GameObject* target, GameObject* ref, float t) {
  // The blend starts from the target's present pose, so callers must set that pose afresh first,
  // or repeated calls would creep towards the reference.
  if (!target || !ref) return;
  t = engine::Clamp01(t);
  target->SetPosition(glm::mix(target->position(), ref->position(), t));
  target->SetRotation(glm::slerp(target->rotation(), ref->rotation(), t));
}
// Unlike Towards, the result does not depend on where the target was before.
void Between(GameObject* target, GameObject* a, GameObject* b, float t) {
  if (!target || !a || !b) return;
  t = engine::Clamp01(t);
  target->SetPosition(glm::mix(a->position(), b->position(), t));
  target->SetRotation(glm::slerp(a->rotation(), b->rotation(), t));
}
void SetLocal(GameObject* o, engine::Quat q, Vec3 p) {
  if (!o) return;
  o->SetLocalRotation(q);
  o->SetLocalPosition(p);
}
}  // namespace

void hands::Start() {
  anim = GetComponent<engine::Animator>();
  // The rest poses must be stored before the first ApplyPose, which overwrites the targets; later
  // poses are built from these stored values.
  if (leftIkTarget) leftHandDefaulRot = leftIkTarget->localRotation(), leftHandDefaultPos = leftIkTarget->localPosition();
  if (rightIkTarget) rightHandDefaulRot = rightIkTarget->localRotation(), rightHandDefaultPos = rightIkTarget->localPosition();
  if (leftIkTarget3) leftHandDefaulRot3 = leftIkTarget3->localRotation(), leftHandDefaultPos3 = leftIkTarget3->localPosition();
  if (rightIkTarget3) rightHandDefaulRot3 = rightIkTarget3->localRotation(), rightHandDefaultPos3 = rightIkTarget3->localPosition();
  if (leftIkTarget5) leftHandDefaulRot5 = leftIkTarget5->localRotation(), leftHandDefaultPos5 = leftIkTarget5->localPosition();
  if (rightIkTarget5) rightHandDefaulRot5 = rightIkTarget5->localRotation(), rightHandDefaultPos5 = rightIkTarget5->localPosition();
  if (Steeringobj) rot = Steeringobj->localRotation();
  if (auto* root = Root(gameObject())) carController = root->GetComponent<kit::DriveController>();
}

void hands::Update() {
  // With no steering input the target stays 0, so the wheel returns to centre.
  float target = 0;
  if (carController && carController->steerInput != 0) {
    float wheelAngle = 0;
    for (auto* w : carController->wheels())
      if (w->canSteer) {  // the first steered wheel is the front-left one in every truck
        wheelAngle = w->steerAngle;
        break;
      }
    // The wheel in the cab turns 8 degrees for each degree of the road wheel: 30 becomes 240.
    target = 8 * wheelAngle;
  }
  // Closes part of the gap each frame: 4% of it at a 0.02 s step. The cap at 1 keeps a frame
  // longer than half a second from overshooting.
  steerangle += (target - steerangle) * std::min(1.0f, 2 * engine::Time::deltaTime());
  if (Steeringobj) Steeringobj->SetLocalRotation(rot * EulerDegrees(0, steerangle, 0));
  steerangle = std::clamp(steerangle, -340.0f, 340.0f);
  ApplyPose(steerangle);
}

// With the grip targets set, the hands are never both open. For s between 60 and 110 the right
// hand moves over while the left holds; from 110 to 190 the left moves while the right holds.
// Negative angles swap the roles.
void hands::ApplyPose(float s) {
  RightHand(s);
  LeftHand(s);
}

void hands::RightHand(float s) {
  // The grip turn a grows from 0 to 60 as s goes from -40 to -100, so s = -70 gives 30. Below -190
  // the count starts again at -280, after the hand has changed grip: s = -300 gives 20.
  float K = s < -190 ? -280.0f : -40.0f;
  float a = std::clamp(K - s, 0.0f, 60.0f);
  rightHandAngle = a;
  // Setting the target from its rest pose on every call makes the blends below depend on s alone
  // and not on the last frame.
  SetLocal(rightIkTarget, rightHandDefaulRot * EulerDegrees(-a, 0, 0.5f * a), rightHandDefaultPos - Vec3(0.0013f * a, 0, 0));
  bool open = s > 60;
  // The fraction runs from 0 at 60 to 1 at 90; the next line carries on from target 2 to target 3,
  // starting at 0 again at 90.
  if (s > 60) Towards(rightIkTarget, rightIkTarget2, s / 30 - 2);
  if (s > 90) Between(rightIkTarget, rightIkTarget2, rightIkTarget3, s / 30 - 3);
  if (s > 110 && rightIkTarget3) {
    open = false;
    SetLocal(rightIkTarget, rightIkTarget3->localRotation() * EulerDegrees(-60, 0, 30),
             rightIkTarget3->localPosition() + Vec3(0, 0, 0.078f));
  }
  if (s < -110) {
    open = true;
    // Reaches target 4 at -150, where the blend to target 5 begins; that one is complete at -200.
    Towards(rightIkTarget, rightIkTarget4, s / -50 - 2);
  }
  if (s < -150) Towards(rightIkTarget, rightIkTarget5, s / -50 - 3);
  if (s < -190) {
    open = false;
    // The hand now rests on target 5, so that target itself is turned. It stays at its rest pose
    // until -280, where a starts to grow.
    SetLocal(rightIkTarget5, rightHandDefaulRot5 * EulerDegrees(-a, 0, 0.5f * a), rightHandDefaultPos5 - Vec3(0, 0, 0.0016f * a));
  }
  if (s > 200) {
    // b goes from -60 at 200 to 0 at 260. At -60 the formula gives the same -60 and 30 degree turn
    // and 0.078 offset as the band above, so the hand does not jump when this one takes over.
    float b = std::clamp(s - 260, -60.0f, 0.0f);
    rightHandAngle = b;
    SetLocal(rightIkTarget, rightHandDefaulRot3 * EulerDegrees(b, 0, -0.5f * b), rightHandDefaultPos3 - Vec3(0, 0, 0.0013f * b));
  }
  if (anim) anim->SetBool("rightOpen", open);
}

void hands::LeftHand(float s) {
  // Mirror of the right hand with the signs of s reversed: s = 70 gives a = 30, and past 190 the
  // count restarts at 280, so s = 300 gives 20. Change the limits in both methods together, or the
  // hands no longer take turns.
  float K = s > 190 ? -280.0f : -40.0f;
  float a = std::clamp(s + K, 0.0f, 60.0f);
  leftHandAngle = a;
  SetLocal(leftIkTarget, leftHandDefaulRot * EulerDegrees(-a, 0, -0.5f * a), leftHandDefaultPos + Vec3(0.0013f * a, 0, 0));
  bool open = s < -60;
  if (s < -60) Towards(leftIkTarget, leftIkTarget2, s / -30 - 2);
  if (s < -90) Between(leftIkTarget, leftIkTarget2, leftIkTarget3, s / -30 - 3);
  if (s < -110 && leftIkTarget3) {
    open = false;
    SetLocal(leftIkTarget, leftIkTarget3->localRotation() * EulerDegrees(-60, 0, -30),
             leftIkTarget3->localPosition() + Vec3(0, 0, 0.078f));
  }
  if (s > 110) {
    open = true;
    Towards(leftIkTarget, leftIkTarget4, s / 50 - 2);
  }
  if (s > 150) Towards(leftIkTarget, leftIkTarget5, s / 50 - 3);
  if (s > 190) {
    open = false;
    SetLocal(leftIkTarget5, leftHandDefaulRot5 * EulerDegrees(-a, 0, -0.5f * a), leftHandDefaultPos5 - Vec3(0, 0, 0.0016f * a));
  }
  if (s < -200) {
    // Here b is positive, 60 at -200 and 0 at -260, and again meets the fixed pose of the band
    // before it without a jump.
    float b = std::clamp(s + 260, 0.0f, 60.0f);
    leftHandAngle = b;
    SetLocal(leftIkTarget, leftHandDefaulRot3 * EulerDegrees(-b, 0, -0.5f * b), leftHandDefaultPos3 + Vec3(0, 0, 0.0013f * b));
  }
  if (anim) anim->SetBool("leftOpen", open);
}

void hands::OnAnimatorIK(int) {
  if (!anim) return;
  using engine::AvatarIKGoal;
  using engine::AvatarIKHint;
  if (hintLeft) anim->SetIKHintPosition(AvatarIKHint::LeftElbow, hintLeft->position());
  if (hintRight) anim->SetIKHintPosition(AvatarIKHint::RightElbow, hintRight->position());
  // Each elbow hint shares its hand's weight, so arm and hand fade in and out of IK together.
  anim->SetIKHintPositionWeight(AvatarIKHint::LeftElbow, ikWeightLeft1);
  anim->SetIKHintPositionWeight(AvatarIKHint::RightElbow, ikWeightRight1);
  if (leftIkTarget) {
    anim->SetIKPosition(AvatarIKGoal::LeftHand, leftIkTarget->position());
    anim->SetIKRotation(AvatarIKGoal::LeftHand, leftIkTarget->rotation());
  }
  if (rightIkTarget) {
    anim->SetIKPosition(AvatarIKGoal::RightHand, rightIkTarget->position());
    anim->SetIKRotation(AvatarIKGoal::RightHand, rightIkTarget->rotation());
  }
  anim->SetIKPositionWeight(AvatarIKGoal::LeftHand, ikWeightLeft1);
  anim->SetIKRotationWeight(AvatarIKGoal::LeftHand, ikWeightLeft1);
  anim->SetIKPositionWeight(AvatarIKGoal::RightHand, ikWeightRight1);
  anim->SetIKRotationWeight(AvatarIKGoal::RightHand, ikWeightRight1);
}

}  // namespace game
