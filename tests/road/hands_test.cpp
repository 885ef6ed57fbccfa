/*
 * Checks how a driver's hands follow the steering angle. The fixture builds a truck with a driver,
 * a wheel and five targets for each hand, then runs one frame so the rest poses are recorded. Two
 * tests call ApplyPose directly with an angle and compare the moving target with blends of the
 * fixed poses. The last one lets frames run and watches the angle decay and the targets reach the
 * animator.
 */
#include "game/road/hands.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/physics.h"
#include "kit/drive_controller.h"

using namespace engine;

namespace {

// Members are initialised in the order they are declared, so the engine must come first, then the
// root, the driver and its components. The engine is also destroyed last.
struct Hands : ::testing::Test {
  Engine e;
  GameObject* root = e.CreateObject("Truck");
  GameObject* driver = e.CreateObject("Driver", root);
  Animator* anim = driver->AddComponent<Animator>();
  game::hands* h = driver->AddComponent<game::hands>();
  GameObject* Target(const char* name, Vec3 local) {
    auto* o = e.CreateObject(name, driver);
    o->SetLocalPosition(local);
    return o;
  }
  Hands() {
    // Kinematic, so gravity does not move the truck while frames run.
    root->AddComponent<Rigidbody>()->isKinematic = true;
    root->AddComponent<kit::DriveController>();
    h->Steeringobj = e.CreateObject("Wheel", driver);
    h->rightIkTarget = Target("R", {0.3f, 0, 0});
    h->rightIkTarget2 = Target("R2", {0.3f, 0.2f, 0});
    h->rightIkTarget3 = Target("R3", {0.1f, 0.3f, 0.1f});
    h->rightIkTarget4 = Target("R4", {0.2f, -0.2f, 0});
    h->rightIkTarget5 = Target("R5", {0, -0.3f, 0});
    h->leftIkTarget = Target("L", {-0.3f, 0, 0});
    h->leftIkTarget2 = Target("L2", {-0.3f, 0.2f, 0});
    h->leftIkTarget3 = Target("L3", {-0.1f, 0.3f, 0.1f});
    h->leftIkTarget4 = Target("L4", {-0.2f, -0.2f, 0});
    h->leftIkTarget5 = Target("L5", {0, -0.3f, 0});
    e.Frame(1.0 / 60);  // Start records the default poses
  }
};

// Compares each axis with a small tolerance, since blended float positions are rarely bit-equal.
void ExpectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}

TEST_F(Hands, RightHandPosesAtSeventyFiveHundredAndHundredFifteen) {
  // Taken before the first ApplyPose, because that call moves this very target.
  Vec3 rest = h->rightIkTarget->position();
  h->ApplyPose(75);
  // Halfway from (0.3, 0, 0) to (0.3, 0.2, 0), which is (0.3, 0.1, 0).
  ExpectNear(h->rightIkTarget->position(), glm::mix(rest, h->rightIkTarget2->position(), 0.5f));
  EXPECT_TRUE(anim->GetBool("rightOpen"));

  h->ApplyPose(100);
  // The blend now runs between the second and third poses, a third of the way along, and no longer
  // involves the rest pose: about (0.233, 0.233, 0.033).
  ExpectNear(h->rightIkTarget->position(),
             glm::mix(h->rightIkTarget2->position(), h->rightIkTarget3->position(), 1.0f / 3));
  EXPECT_TRUE(anim->GetBool("rightOpen"));

  h->ApplyPose(115);
  // Past the blends the hand sits on the third pose, pushed 0.078 along local z: (0.1, 0.3,
  // 0.178).
  ExpectNear(h->rightIkTarget->localPosition(), h->rightIkTarget3->localPosition() + Vec3(0, 0, 0.078f));
  Quat want = h->rightIkTarget3->localRotation() * EulerDegrees(-60, 0, 30);
  // A quaternion and its negative are the same rotation, so the absolute dot product is compared
  // with 1.
  EXPECT_NEAR(std::abs(glm::dot(h->rightIkTarget->localRotation(), want)), 1, 1e-4);
  EXPECT_FALSE(anim->GetBool("rightOpen"));
  // The left hand mirrors it: opening towards its fourth pose on a right turn past 110.
  EXPECT_TRUE(anim->GetBool("leftOpen"));
}

TEST_F(Hands, LeftHandMirrorsTheRightOnALeftTurn) {
  Vec3 rest = h->leftIkTarget->position();
  h->ApplyPose(-75);
  // The mirrored midpoint, (-0.3, 0.1, 0).
  ExpectNear(h->leftIkTarget->position(), glm::mix(rest, h->leftIkTarget2->position(), 0.5f));
  EXPECT_TRUE(anim->GetBool("leftOpen"));
  EXPECT_FALSE(anim->GetBool("rightOpen"));
}

// The angle is set by hand and no input is given. Over 240 frames, four seconds, it may neither
// grow nor swing past zero, and it must end under 2 degrees.
TEST_F(Hands, WithNoSteeringTheWheelReturnsSmoothlyToStraight) {
  h->steerangle = 120;
  float last = h->steerangle;
  for (int i = 0; i < 240; ++i) {
    e.Frame(1.0 / 60);
    EXPECT_LE(h->steerangle, last);
    EXPECT_GE(h->steerangle, 0);
    last = h->steerangle;
  }
  EXPECT_LT(h->steerangle, 2);
  // The wheel turns about its own y axis by the same angle.
  EXPECT_GT(std::abs(glm::dot(h->Steeringobj->localRotation(), EulerDegrees(0, h->steerangle, 0))), 0.9999f);
  // The inverse-kinematics pass hands the targets to the animator.
  EXPECT_FLOAT_EQ(anim->goal(AvatarIKGoal::RightHand).positionWeight, 1);
  ExpectNear(anim->goal(AvatarIKGoal::RightHand).position, h->rightIkTarget->position());
}

}  // namespace
