/*
 * Checks the chase camera on a real truck by stepping frames and measuring where the camera ends
 * up relative to the truck. Two objects matter: the root that carries ChaseCamera, and its pivot,
 * which holds the Camera and can be moved by a game hook. Mode changes come from direct calls or
 * from the engine's controls, and the per-mode work is seen only after a frame has run. The
 * fixture counts the hooks and the truck's view calls, so tests clear those counters when they
 * want one frame's share.
 */
#include <cmath>

#include "engine/ui.h"
#include "kit/camera_config.h"
#include "kit/chase_camera.h"
#include "kit/vehicle_views.h"
#include "kit_fixture.h"
#include "support/screen_box.h"

using namespace engine;
using kit::CameraMode;
using kit::ChaseCamera;

namespace {
// Stands in for the truck's view switching and only counts the calls, which lets a test tell a
// repeated call from a single one.
struct ViewLog : kit::VehicleViews {
  int enables = 0, disables = 0;
  void EnableDriverView() override { ++enables; }
  void DisableDriverView() override { ++disables; }
};

struct CameraFixture : KitFixture {
  ChaseCamera* cam = nullptr;
  ViewLog* views = nullptr;
  int clicks = 0, driverViews = 0;
  // Called by each test instead of running in SetUp, because the hood camera has to be in the spec
  // before Spawn builds the truck. The counting hooks are plain members, so a test may replace
  // them afterwards.
  void Make(bool hood) {
    kit::TruckSpec spec;
    spec.hoodCamera = hood;
    Spawn(spec);
    views = truck->AddComponent<ViewLog>();
    cam = ChaseCamera::Build(e);
    cam->onCameraChangeClick = [&] { ++clicks; };
    cam->onDriverView = [&] { ++driverViews; };
    Run(2);
  }
};
}  // namespace

TEST_F(CameraFixture, CameraChangeAlternatesThirdPersonAndDriverView) {
  Make(true);
  EXPECT_EQ(cam->gameObject()->name, ChaseCamera::kRootName);
  ASSERT_NE(cam->pivot(), nullptr);
  EXPECT_NE(cam->pivot()->GetComponent<Camera>(), nullptr);
  EXPECT_EQ(cam->cameraMode, CameraMode::ThirdPerson);
  cam->ChangeCamera();
  EXPECT_EQ(cam->cameraMode, CameraMode::FirstPerson);
  EXPECT_EQ(cam->cameraSwitchCount, 1);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(driverViews, 1);
  // Cleared after the switch, so the counts below come from the next frame's update and not from
  // ChangeCamera itself.
  views->enables = views->disables = 0;
  e.Frame(kDt);
  EXPECT_EQ(views->enables, 1);
  EXPECT_EQ(views->disables, 0);
  // The camera sits at the truck's hood marker.
  EXPECT_LT(glm::distance(cam->gameObject()->position(), truck->Find("HoodCamera")->position()), 1e-3f);
  e.controls().changeCamera = true;  // the same control from the keyboard
  e.Frame(kDt);
  // The frame has to clear the request, otherwise the following frame would switch the view again.
  EXPECT_FALSE(e.controls().changeCamera);
  EXPECT_EQ(cam->cameraMode, CameraMode::ThirdPerson);
  EXPECT_EQ(cam->cameraSwitchCount, 0);
  EXPECT_TRUE(cam->useOrbitInTPS);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(views->disables, 1);
}

TEST_F(CameraFixture, WithoutAHoodCameraTheClickRunsTwiceAndStaysInThirdPerson) {
  Make(false);
  cam->ChangeCamera();
  // One call fires the click hook twice and leaves the counter at 0, where a truck with a hood
  // camera gets one click and a counter of 1.
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(driverViews, 0);
  EXPECT_EQ(cam->cameraMode, CameraMode::ThirdPerson);
  EXPECT_EQ(cam->cameraSwitchCount, 0);
  cam->cameraSwitchCount = -1;  // a counter from elsewhere: -1 to 0 also selects orbit view
  // Orbit is off and the mode is Top beforehand, so the two checks below pass only if the call
  // changes both.
  cam->useOrbitInTPS = false;
  cam->SetMode(CameraMode::Top);
  cam->ChangeCamera();
  EXPECT_EQ(cam->cameraMode, CameraMode::ThirdPerson);
  EXPECT_TRUE(cam->useOrbitInTPS);
}

TEST_F(CameraFixture, EachModeCallsTheTrucksViewOperations) {
  Make(true);
  // Expected calls in one frame: FirstPerson enables the driver view, Wheel and FreeOrbit call
  // neither operation, and the other modes disable it.
  struct Case {
    CameraMode mode;
    int enables, disables;
  } cases[] = {{CameraMode::ThirdPerson, 0, 1}, {CameraMode::FirstPerson, 1, 0}, {CameraMode::Wheel, 0, 0},
               {CameraMode::Fixed, 0, 1},       {CameraMode::Cinematic, 0, 1},   {CameraMode::Top, 0, 1},
               {CameraMode::FreeOrbit, 0, 0}};
  for (auto& k : cases) {
    SCOPED_TRACE(kit::CameraModeName(k.mode));
    cam->SetMode(k.mode);
    views->enables = views->disables = 0;
    e.Frame(kDt);
    EXPECT_EQ(views->enables, k.enables);
    EXPECT_EQ(views->disables, k.disables);
    // Every mode keeps the truck in sight (or rides on it).
    EXPECT_LT(glm::distance(cam->gameObject()->position(), truck->position()), 70);
  }
}

TEST_F(CameraFixture, ThirdPersonKeepsTheConfiguredDistanceAndHeightFromTheRigsMiddle) {
  Make(true);
  auto* cfg = truck->GetComponent<kit::CameraConfig>();
  // Automatic framing is off so that the distance and height set here are the ones the camera must
  // keep.
  cfg->automatic = false;
  cfg->distance = 20;
  cfg->height = 7;
  cam->useOrbitInTPS = false;
  cam->SetMode(CameraMode::ThirdPerson);
  e.Frame(kDt);
  Vec3 focus = cam->Focus(truck);
  // Measured in the truck's own axes, where z points forward: 20 behind is z = -20 and 7 above is
  // y = 7, whichever way the truck faces.
  Vec3 d = truck->InverseTransformDirection(cam->gameObject()->position() - focus);
  EXPECT_NEAR(d.y, 7, 0.2f);
  EXPECT_NEAR(d.z, -20, 0.2f);
  EXPECT_NEAR(d.x, 0, 0.2f);
  // Looking at the rig's middle.
  EXPECT_GT(glm::dot(cam->gameObject()->forward(), glm::normalize(focus - cam->gameObject()->position())), 0.999f);
}

// Projects the rig's drawn corners through the pivot's Camera, not from the root object, and
// returns the part of the screen height they cover.
float ScreenShare(ChaseCamera* cam, GameObject* rig) {
  return test_support::Project(*cam->pivot()->GetComponent<Camera>(), test_support::DrawnCorners(rig)).heightShare();
}

TEST_F(CameraFixture, AutomaticFramingFillsAThirdOfTheScreenHeightForAnyLength) {
  Make(true);
  cam->useOrbitInTPS = false;
  Run(2);
  EXPECT_NEAR(ScreenShare(cam, truck), 1.0f / 3, 0.02f);
  // Kept for comparison: the long truck must fill the same third of the screen from more than 1.3
  // times this distance.
  float normal = glm::distance(cam->gameObject()->position(), cam->Focus(truck));
  auto* longTruck = kit::BuildTruck(e, [] {
    kit::TruckSpec s;
    s.name = "LongTruck";
    s.chassisSize = Vec3(2.5f, 1.6f, 16);
    return s;
  }());
  longTruck->SetPosition(Vec3(30, 0, 0));
  // The first truck stays in the scene, so the camera has to be pointed at the new one by hand.
  cam->playerCar = longTruck;
  cam->SetMode(CameraMode::ThirdPerson);
  Run(2);
  EXPECT_NEAR(ScreenShare(cam, longTruck), 1.0f / 3, 0.02f);
  EXPECT_GT(glm::distance(cam->gameObject()->position(), cam->Focus(longTruck)), normal * 1.3f);
}

TEST_F(CameraFixture, TheCameraStaysInFrontOfWallsAndAboveTheGround) {
  Make(true);
  cam->useOrbitInTPS = true;
  Run(2);
  Vec3 focus = cam->Focus(truck);
  float free = glm::distance(cam->gameObject()->position(), focus);
  // A wall across the road half-way between the truck and the camera.
  Vec3 mid = (focus + cam->gameObject()->position()) * 0.5f;
  auto* wall = e.CreateObject("Wall");
  wall->SetPosition(Vec3(mid.x, 5, mid.z));
  // Centred at y = 5 and 10 high, the wall spans y = 0 to 10 and leaves no gap at the road.
  wall->AddComponent<BoxCollider>()->size = Vec3(30, 10, 0.5f);
  Run(2);
  float d = glm::distance(cam->gameObject()->position(), focus);
  // The wall's centre is at half the free distance, so a smaller value means the camera is on the
  // truck's side of it. The lower limit below keeps it from collapsing onto the focus point.
  EXPECT_LT(d, free * 0.5f) << "pulled in front of the wall";
  EXPECT_GT(d, 1.0f);
  engine::Destroy(wall);
  // Two frames had to be enough to pull in; easing out again gets 120 frames, two seconds.
  Run(120);  // and back out once it is gone
  EXPECT_NEAR(glm::distance(cam->gameObject()->position(), focus), free, 0.3f);
  // Orbited as low as it goes: still above the road (its top is y = 0).
  cam->orbitY = -60;
  Run(60);
  // Nine tenths of the margin, so the camera must keep its clearance from the road and not merely
  // stay above zero.
  EXPECT_GT(cam->gameObject()->position().y, cam->obstacleMargin * 0.9f);
}

TEST_F(CameraFixture, TheDriverViewHookPlacesThePivotRelativeToTheSeat) {
  Make(true);
  // The play scene's hook puts the pivot at a world anchor in the cab, as the trailer's driver-view
  // marker does; the chase view is far behind the truck when it runs.
  GameObject* anchor = truck->Find("HoodCamera");
  // Replaces the counting hook from Make, and is set before ChangeCamera because that call runs
  // it.
  cam->onDriverView = [&] { cam->pivot()->SetPositionAndRotation(anchor->position(), anchor->rotation()); };
  dc->StartEngine();
  Run(60);
  cam->ChangeCamera();
  // One second at full throttle carries the truck away from where the hook ran, so a pivot left at
  // its old world position would fail the 0.05 check.
  for (int i = 0; i < 60; ++i) {
    e.controls().throttle = 1;
    e.Frame(kDt);
  }
  EXPECT_GT(dc->speed(), 5);
  EXPECT_LT(glm::distance(cam->pivot()->position(), anchor->position()), 0.05f);
  EXPECT_GT(glm::dot(cam->pivot()->forward(), truck->forward()), 0.99f) << "looking ahead, not at the sky";
  EXPECT_FLOAT_EQ(cam->pivot()->GetComponent<Camera>()->fieldOfView, cam->driverFieldOfView);
  cam->ChangeCamera();
  e.Frame(kDt);
  EXPECT_FLOAT_EQ(cam->pivot()->GetComponent<Camera>()->fieldOfView, 60);
}

TEST_F(CameraFixture, AGameAnchorForThePivotEasesBackIntoTheFraming) {
  Make(true);
  Run(2);
  Vec3 framed = cam->pivot()->position();
  // The offset is about 36 long (20 up, 30 back). More than 20 must remain after one frame, which
  // rules out a snap, and almost none after 120.
  cam->pivot()->SetPosition(framed + Vec3(0, 20, -30));
  e.Frame(kDt);
  EXPECT_GT(glm::distance(cam->pivot()->position(), framed), 20);
  Run(120);
  EXPECT_LT(glm::distance(cam->pivot()->position(), cam->gameObject()->position()), 0.05f);
}

TEST_F(CameraFixture, TheOrbitControlTurnsWithTheLookInputAndComesBack) {
  Make(true);
  Run(2);
  Vec3 behind = cam->gameObject()->position() - cam->Focus(truck);
  EXPECT_TRUE(cam->ToggleOrbit());
  EXPECT_EQ(cam->cameraMode, CameraMode::FreeOrbit);
  e.Frame(kDt);
  EXPECT_TRUE(e.controls().orbitView);
  // A quarter turn to the right: the camera moves round to the truck's left.
  e.controls().lookYaw = 90;
  e.Frame(kDt);
  EXPECT_EQ(e.controls().lookYaw, 0) << "taken";
  Vec3 side = truck->InverseTransformDirection(cam->gameObject()->position() - cam->Focus(truck));
  // A quarter turn moves the offset from behind to the left, where x is negative. The factor 0.8
  // leaves room for the part of the length that is height.
  EXPECT_LT(side.x, -0.8f * glm::length(behind));
  EXPECT_NEAR(glm::length(side), glm::length(behind), 0.2f);
  // Looking up lowers the camera, never under the road.
  e.controls().lookPitch = 200;
  e.Frame(kDt);
  EXPECT_GT(cam->gameObject()->position().y, 0.3f);
  EXPECT_FALSE(cam->ToggleOrbit());
  EXPECT_EQ(cam->cameraMode, CameraMode::ThirdPerson);
  e.Frame(kDt);
  EXPECT_FALSE(e.controls().orbitView);
  // From the driver view the orbit shows the truck's outside again; the next camera press is the
  // driver view once more.
  cam->ChangeCamera();
  e.Frame(kDt);
  views->disables = 0;
  EXPECT_TRUE(cam->ToggleOrbit());
  // No frame has run since the counter was cleared, so ToggleOrbit must make this call itself.
  EXPECT_EQ(views->disables, 1);
  EXPECT_EQ(cam->cameraSwitchCount, 0);
  cam->ToggleOrbit();
  cam->ChangeCamera();
  EXPECT_EQ(cam->cameraMode, CameraMode::FirstPerson);
}
