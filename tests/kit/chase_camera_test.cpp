#include "engine/ui.h"
#include "kit/camera_config.h"
#include "kit/chase_camera.h"
#include "kit/vehicle_views.h"
#include "kit_fixture.h"

using namespace engine;
using kit::CameraMode;
using kit::ChaseCamera;

namespace {
struct ViewLog : kit::VehicleViews {
  int enables = 0, disables = 0;
  void EnableDriverView() override { ++enables; }
  void DisableDriverView() override { ++disables; }
};

struct CameraFixture : KitFixture {
  ChaseCamera* cam = nullptr;
  ViewLog* views = nullptr;
  int clicks = 0, driverViews = 0;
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
  views->enables = views->disables = 0;
  e.Frame(kDt);
  EXPECT_EQ(views->enables, 1);
  EXPECT_EQ(views->disables, 0);
  // The camera sits at the truck's hood marker.
  EXPECT_LT(glm::distance(cam->gameObject()->position(), truck->Find("HoodCamera")->position()), 1e-3f);
  e.controls().changeCamera = true;  // the same control from the keyboard
  e.Frame(kDt);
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
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(driverViews, 0);
  EXPECT_EQ(cam->cameraMode, CameraMode::ThirdPerson);
  EXPECT_EQ(cam->cameraSwitchCount, 0);
  cam->cameraSwitchCount = -1;  // a counter from elsewhere: -1 to 0 also selects orbit view
  cam->useOrbitInTPS = false;
  cam->SetMode(CameraMode::Top);
  cam->ChangeCamera();
  EXPECT_EQ(cam->cameraMode, CameraMode::ThirdPerson);
  EXPECT_TRUE(cam->useOrbitInTPS);
}

TEST_F(CameraFixture, EachModeCallsTheTrucksViewOperations) {
  Make(true);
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

TEST_F(CameraFixture, ThirdPersonKeepsTheTrucksConfiguredDistanceAndHeight) {
  Make(true);
  auto* cfg = truck->GetComponent<kit::CameraConfig>();
  cfg->automatic = false;
  cfg->distance = 100;
  cfg->height = 25;
  cam->useOrbitInTPS = false;
  cam->SetMode(CameraMode::ThirdPerson);
  e.Frame(kDt);
  Vec3 d = cam->gameObject()->position() - truck->position();
  EXPECT_NEAR(d.y, 25, 0.5f);
  EXPECT_NEAR(d.z, -100, 0.5f);
  // Looking at the truck.
  EXPECT_GT(glm::dot(cam->gameObject()->forward(), glm::normalize(-d)), 0.99f);
}

TEST_F(CameraFixture, AutomaticFramingStandsBackFurtherForALongerTruck) {
  Make(true);
  cam->useOrbitInTPS = false;
  e.Frame(kDt);
  float normal = -(truck->InverseTransformPoint(cam->gameObject()->position())).z;
  EXPECT_GE(normal, cam->TPSDistance);
  auto* longTruck = kit::BuildTruck(e, [] {
    kit::TruckSpec s;
    s.name = "LongTruck";
    s.chassisSize = Vec3(2.5f, 1.6f, 16);
    return s;
  }());
  longTruck->SetPosition(Vec3(30, 0, 0));
  cam->playerCar = longTruck;
  cam->SetMode(CameraMode::ThirdPerson);
  e.Frame(kDt);
  float far = -(longTruck->InverseTransformPoint(cam->gameObject()->position())).z;
  EXPECT_GT(far, normal * 1.5f);
}
