// The animator's pose pass: a two-bone limb reaching for its goal and bending towards its hint, and
// the shapes a flag shows.
#include "engine/animator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"

using namespace engine;

namespace {

// Poses a straight arm of two 0.3-long bones through an Animator and checks where they end up. The
// constructor sets the rest pose and full weights; Reach stores a goal and a hint, then runs one
// frame, after which the tests read the poses. The flag test needs only the hand and a frame.
struct Arm : ::testing::Test {
  // Declared first because the initialisers below run in declaration order and create their
  // objects through it.
  Engine e;
  GameObject* body = e.CreateObject("Body");
  Animator* anim = body->AddComponent<Animator>();
  GameObject* upper = e.CreateObject("Upper", body);
  GameObject* lower = e.CreateObject("Lower", upper);
  GameObject* hand = e.CreateObject("Hand", lower);
  Arm() {
    upper->SetLocalPosition({0, 1.5f, 0});
    lower->SetLocalPosition({0, 0, 0.3f});
    hand->SetLocalPosition({0, 0, 0.3f});
    anim->SetLimb(AvatarIKGoal::RightHand, {upper, lower, hand, AvatarIKHint::RightElbow});
    anim->SetIKPositionWeight(AvatarIKGoal::RightHand, 1);
    anim->SetIKRotationWeight(AvatarIKGoal::RightHand, 1);
    anim->SetIKHintPositionWeight(AvatarIKHint::RightElbow, 1);
  }
  void Reach(Vec3 goal, Vec3 hint) {
    anim->SetIKPosition(AvatarIKGoal::RightHand, goal);
    anim->SetIKHintPosition(AvatarIKHint::RightElbow, hint);
    e.Frame(1.0 / 60);
  }
};

TEST_F(Arm, TheHandReachesItsGoalWithTheElbowTowardsTheHint) {
  Quat grip = EulerDegrees(20, 40, 0);
  anim->SetIKRotation(AvatarIKGoal::RightHand, grip);
  Vec3 goal(0.2f, 1.3f, 0.35f);
  Reach(goal, {0.5f, 1.0f, 0.2f});
  EXPECT_LT(glm::distance(hand->position(), goal), 1e-3f);
  // A quaternion and its negative are the same rotation, hence the abs; 0.9999 allows about 1.6
  // degrees of error.
  EXPECT_GT(std::abs(glm::dot(hand->rotation(), grip)), 0.9999f);
  // The bones keep their lengths and the elbow went the hint's way (right and down).
  EXPECT_NEAR(glm::distance(upper->position(), lower->position()), 0.3f, 1e-4f);
  // The goal is 0.45 from the shoulder and the bones total 0.6, so the elbow must sit about 0.2
  // off this midpoint; the hint decides to which side.
  Vec3 mid = (upper->position() + goal) * 0.5f;
  EXPECT_GT(lower->position().x, mid.x);
  Reach(goal, {-0.5f, 2.0f, 0.2f});
  EXPECT_LT(glm::distance(hand->position(), goal), 1e-3f);
  EXPECT_LT(lower->position().x, mid.x) << "the other side for a hint on the other side";
}

TEST_F(Arm, AGoalOutOfReachStretchesTowardsItAndNoWeightLeavesTheRestPose) {
  Vec3 far(0, 1.5f, 2);
  Reach(far, {0, 0, 0.3f});
  // The goal is 2 away along z, but the two bones reach only 0.3 + 0.3.
  EXPECT_NEAR(hand->position().z, 0.6f, 1e-3f);
  EXPECT_NEAR(hand->position().x, 0, 1e-3f);
  anim->SetIKPositionWeight(AvatarIKGoal::RightHand, 0);
  anim->SetIKRotationWeight(AvatarIKGoal::RightHand, 0);
  // The hint keeps its weight of 1, yet without a goal weight it must not bend the arm.
  Reach({0.3f, 1.0f, 0.1f}, {0.5f, 1, 0});
  EXPECT_LT(glm::distance(hand->position(), Vec3(0, 1.5f, 0.6f)), 1e-3f) << "as built";
}

TEST_F(Arm, AFlagShowsOneShapeOrTheOther) {
  auto* open = e.CreateObject("Open", hand);
  auto* closed = e.CreateObject("Closed", hand);
  anim->SetFlagShapes("rightOpen", open, closed);
  // The flag has not been set yet, so it counts as false and the second shape shows.
  e.Frame(1.0 / 60);
  EXPECT_FALSE(open->activeSelf());
  EXPECT_TRUE(closed->activeSelf());
  anim->SetBool("rightOpen", true);
  e.Frame(1.0 / 60);
  EXPECT_TRUE(open->activeSelf());
  EXPECT_FALSE(closed->activeSelf());
}

}  // namespace
