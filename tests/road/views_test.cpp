// What the play scene's views show, measured through the main camera: the rig after coupling, the
// opening view of a level, the driver view before and after coupling.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/render.h"
#include "game/level/game_manager.h"
#include "game/level/trailer_trigger.h"
#include "kit/camera_config.h"
#include "kit/chase_camera.h"
#include "kit/drive_controller.h"
#include "kit/hood_camera.h"
#include "game/road/dashboard_gauges.h"
#include "game/road/hands.h"
#include "game/road/player_manager.h"
#include "level/play_fixture.h"
#include "support/screen_box.h"

using namespace engine;
using test_support::Project;
using test_support::DrawnCorners;

namespace {

struct Views : ::testing::Test {
  leveltest::PlayScene play{1};
  Engine& e = play.e;
  game::GameManager* gm = nullptr;
  game::TrailerTrigger* trailer = nullptr;
  kit::ChaseCamera* chase = nullptr;
  Views() {
    Seconds(1.5);  // parked and settled
    gm = game::GameManager::instance;
    trailer = game::TrailerTrigger::_instance;
    chase = e.FindObjectOfType<kit::ChaseCamera>();
  }
  void Seconds(double s) { play.Seconds(s); }
  const Camera& Main() { return *Camera::main(); }
  void Couple() {
    trailer->Couple(gm->myTruck->Find("CouplingPoint"));
    Seconds(1.2);
  }
  std::vector<Vec3> Rig() {
    auto pts = DrawnCorners(gm->myTruck);  // the trailer is part of the truck once coupled
    if (!trailer->trailerAttached) {
      auto more = DrawnCorners(trailer->truckTrailer);
      pts.insert(pts.end(), more.begin(), more.end());
    }
    return pts;
  }
};

TEST_F(Views, AfterCouplingTheRigFillsAboutAThirdOfTheScreenHeight) {
  Couple();
  Seconds(3);  // the camera has glided into its framing
  auto box = Project(Main(), Rig());
  EXPECT_TRUE(box.inside()) << box.left << " " << box.right << " " << box.bottom << " " << box.top;
  EXPECT_GT(box.heightShare(), 0.27f);
  EXPECT_LT(box.heightShare(), 0.42f);
  EXPECT_LT(glm::distance(Main().gameObject()->position(), gm->myTruck->position()), 40) << "metres behind";
}

TEST_F(Views, TheLevelOpensOnTheTruckWithTheTrailerBehindItAndTheCountdownClear) {
  auto truck = Project(Main(), DrawnCorners(gm->myTruck));
  auto parked = Project(Main(), DrawnCorners(trailer->truckTrailer));
  EXPECT_TRUE(truck.inside());
  EXPECT_GT(truck.heightShare(), 0.25f);
  EXPECT_LT(truck.heightShare(), 0.45f);
  EXPECT_TRUE(parked.inside()) << "the trailer shows";
  // Seen from ahead of the truck: the trailer lies beyond it.
  Vec3 eye = Main().gameObject()->position();
  EXPECT_LT(glm::distance(eye, gm->myTruck->position()), glm::distance(eye, trailer->truckTrailer->position()));
  // The trailer's marker stays out of the countdown's panel at the top middle of the screen.
  Vec3 marker = trailer->arrowObj->position();
  auto arrow = Project(Main(), {marker + Vec3(0, 1.2f, 0), marker - Vec3(0, 0.5f, 0)});
  bool underTimer = arrow.top > 0.8f && arrow.left < 0.17f && arrow.right > -0.17f;
  EXPECT_FALSE(underTimer) << arrow.left << ".." << arrow.right << " x " << arrow.bottom << ".." << arrow.top;
  // Coupled, the view swings round behind the rig.
  Couple();
  Seconds(2.5);
  EXPECT_LT(gm->myTruck->InverseTransformPoint(Main().gameObject()->position()).z, -15);
}

TEST_F(Views, DrivingOffWithoutTheTrailerAlsoSwingsTheViewBehind) {
  auto* dc = gm->myTruckController;
  dc->StartEngine();
  Seconds(1.2);
  for (int i = 0; i < 60 * 8; ++i) {
    e.controls().throttle = 1;
    e.Frame(1.0 / 60);
  }
  EXPECT_GT(dc->forwardSpeed(), 15);
  EXPECT_LT(gm->myTruck->InverseTransformPoint(Main().gameObject()->position()).z, -5);
}

TEST_F(Views, TheDriverViewSitsInTheSeatBeforeAndAfterCoupling) {
  GameObject* seat = gm->myTruck->Find("HoodCamera");
  auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(chase->cameraMode, kit::CameraMode::FirstPerson);
    EXPECT_LT(glm::distance(Main().gameObject()->position(), seat->position()), 0.05f);
    EXPECT_GT(glm::dot(Main().gameObject()->forward(), gm->myTruck->forward()), 0.98f) << "looking ahead";
    // The wheel's upper half and the instruments in front of the driver are in the picture.
    for (const char* part : {"SteeringWheel", "Instruments"}) {
      GameObject* o = nullptr;
      e.ForEachObject([&](GameObject* x) {
        if (!o && x->name == part && x->activeInHierarchy()) o = x;
      });
      ASSERT_NE(o, nullptr) << part;
      auto b = Project(Main(), {o->TransformPoint(std::string(part) == "SteeringWheel" ? Vec3(0, 0, 0.2f) : Vec3(0))});
      EXPECT_TRUE(b.inside()) << part << " " << b.left << " " << b.bottom;
    }
  };
  chase->ChangeCamera();
  Seconds(0.5);
  check("before coupling");
  chase->ChangeCamera();
  Couple();
  Seconds(1);
  chase->ChangeCamera();
  Seconds(0.5);
  check("after coupling");
}

TEST_F(Views, The360ButtonTurnsTheOrbitViewOnAndOff) {
  ASSERT_TRUE(play.Press("GameManager.OrbitDegreesImageActive"));
  EXPECT_EQ(chase->cameraMode, kit::CameraMode::FreeOrbit);
  EXPECT_TRUE(gm->OrbitcameraImg->gameObject()->activeSelf()) << "with its hint";
  e.controls().lookYaw = 90;  // as a drag to the right does
  Seconds(0.1);
  Vec3 side = gm->myTruck->InverseTransformPoint(Main().gameObject()->position());
  EXPECT_LT(side.x, -10) << "round to the truck's left";
  ASSERT_TRUE(play.Press("GameManager.OrbitDegreesImageActive"));
  EXPECT_EQ(chase->cameraMode, kit::CameraMode::ThirdPerson);
  Seconds(1.5);
  EXPECT_LT(gm->myTruck->InverseTransformPoint(Main().gameObject()->position()).z, -5) << "back behind the truck";
}

// The driver's hands on the wheel as the truck steers, and the dashboard's read-outs.
TEST_F(Views, TheWheelTurnsWithTheSteeringAndTheHandsHoldIt) {
  auto* dc = gm->myTruckController;
  chase->ChangeCamera();
  Seconds(0.2);
  auto* h = gm->myTruck->GetComponentInChildren<game::hands>();
  ASSERT_NE(h, nullptr);
  GameObject* wheel = h->Steeringobj;
  auto* driver = h->gameObject();
  GameObject* leftHand = driver->Find("LeftUpperArm/LeftForearm/LeftHand");
  GameObject* rightHand = driver->Find("RightUpperArm/RightForearm/RightHand");
  ASSERT_TRUE(leftHand && rightHand);
  // At rest both hands hold the rim where their targets are.
  EXPECT_LT(glm::distance(leftHand->position(), h->leftIkTarget->position()), 0.01f);
  EXPECT_LT(glm::distance(rightHand->position(), h->rightIkTarget->position()), 0.01f);
  // Half right: the wheel has turned clockwise by the hands' angle, the right hand has moved down
  // the rim with it and holds on, the left has let go to slide over the top.
  Vec3 top = wheel->TransformPoint(Vec3(0, 0, 0.2f));
  for (int i = 0; i < 60 * 4; ++i) {
    e.controls().steer = 0.5f;
    e.Frame(1.0 / 60);
  }
  EXPECT_GT(dc->steerInput, 0.4f);
  EXPECT_GT(h->steerangle, 110);
  EXPECT_LT(h->steerangle, 150);
  Vec3 turned = wheel->TransformPoint(Vec3(0, 0, 0.2f));
  EXPECT_GT(gm->myTruck->InverseTransformPoint(turned).x, gm->myTruck->InverseTransformPoint(top).x + 0.1f)
      << "the top of the wheel went right";
  EXPECT_LT(glm::distance(rightHand->position(), h->rightIkTarget->position()), 0.02f);
  EXPECT_TRUE(driver->Find("LeftUpperArm/LeftForearm/LeftHand/Open")->activeSelf());
  EXPECT_FALSE(driver->Find("LeftUpperArm/LeftForearm/LeftHand/Closed")->activeSelf());
  EXPECT_TRUE(driver->Find("RightUpperArm/RightForearm/RightHand/Closed")->activeSelf());
}

TEST_F(Views, EveryTruckHasItsCockpitWithTheDriversHandsOnTheWheel) {
  for (int i = 1; i <= 15; ++i) {
    SCOPED_TRACE(i);
    const Prefab* prefab = e.resources().Load("Prefabs/PlayerTruck" + std::to_string(i));
    ASSERT_NE(prefab, nullptr);
    GameObject* truck = e.Instantiate(*prefab, Vec3(0, 0, 100.f * float(i)), kIdentity);
    auto* pm = truck->GetComponent<game::PlayerManager>();
    ASSERT_NE(pm->truckDriverViewObj, nullptr);
    auto* h = pm->truckDriverViewObj->GetComponentInChildren<game::hands>(true);
    ASSERT_NE(h, nullptr);
    EXPECT_NE(h->Steeringobj, nullptr);
    for (GameObject* t : {h->leftIkTarget, h->leftIkTarget2, h->leftIkTarget3, h->leftIkTarget4, h->leftIkTarget5,
                          h->rightIkTarget, h->rightIkTarget2, h->rightIkTarget3, h->rightIkTarget4,
                          h->rightIkTarget5, h->hintLeft, h->hintRight})
      EXPECT_NE(t, nullptr);
    EXPECT_NE(h->gameObject()->GetComponent<Animator>(), nullptr);
    EXPECT_NE(pm->truckDriverViewObj->GetComponent<game::DashboardGauges>(), nullptr);
    EXPECT_NE(truck->GetComponentInChildren<kit::HoodCamera>(true), nullptr);
    e.Destroy(truck);
  }
}

TEST_F(Views, TheDashboardShowsSpeedGearAndRevs) {
  auto* dc = gm->myTruckController;
  chase->ChangeCamera();
  Seconds(0.2);
  auto* dash = gm->myTruck->GetComponentInChildren<game::DashboardGauges>();
  ASSERT_NE(dash, nullptr);
  EXPECT_STREQ(dash->shown(), "  0n ");
  dc->StartEngine();
  for (int i = 0; i < 60 * 4; ++i) {
    e.controls().throttle = 1;
    e.Frame(1.0 / 60);
  }
  char want[6];
  std::snprintf(want, sizeof want, "%3ldd%d", std::lround(dc->speed()), dc->currentGear + 1);
  EXPECT_STREQ(dash->shown(), want);
  EXPECT_GT(dc->speed(), 10);
  // Needles: the speedometer's has left zero by the share of the dial the speed fills.
  float angle = engine::DeltaAngle(0, engine::ToEulerDegrees(dash->speedNeedle->localRotation()).z);
  EXPECT_NEAR(angle, dash->dialSweep * (0.5f - dc->speed() / dash->speedDialMax), 1.5f);
  float revs = engine::DeltaAngle(0, engine::ToEulerDegrees(dash->revNeedle->localRotation()).z);
  EXPECT_LT(revs, dash->dialSweep / 2 - 10) << "the rev counter is off its stop";
  // A lit segment shows the lit material: the units digit of the gear, "1" or more, has segment b.
  EXPECT_EQ(dash->gearDigits[1][1]->material, dash->segmentOn);
  dc->ShiftToReverse();
  e.Frame(1.0 / 60);
  EXPECT_EQ(dash->shown()[3], 'r');
}

}  // namespace
