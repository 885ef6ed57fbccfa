// The road and cockpit pieces inside the real play scene: cruise control, the camera toggle and the
// gear lever with its icon.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/ui.h"
#include "game/core/game_enums.h"
#include "game/core/sound_manager.h"
#include "game/level/game_manager.h"
#include "game/menus/level_selection.h"
#include "game/road/auto_acceleration.h"
#include "game/road/gear_image.h"
#include "game/road/player_manager.h"
#include "kit/chase_camera.h"
#include "kit/drive_controller.h"
#include "scenes/scenes.h"

using namespace engine;

namespace {

struct PlayScene : ::testing::Test {
  Engine e;
  game::GameManager* gm = nullptr;
  kit::DriveController* dc = nullptr;
  game::Sound_Manager* sound = nullptr;

  // Order matters here: the sound manager, the reset of process state and levelToLoad must all be
  // in place before the play scene is loaded. The manager's instance and its truck controller are
  // read after three frames, and the tests use both without a null check.
  PlayScene() {
    // A sound manager as the first scene would leave it, so button sounds can be counted.
    auto* sm = e.CreateObject("Sound_Manager");
    auto* click = e.CreateObject("Click", sm)->AddComponent<AudioSource>();
    sound = sm->AddComponent<game::Sound_Manager>();
    sound->Sound_Button = click;
    scenes::RegisterGameScenes(e);
    game::GameEnums::ResetProcessState();
    game::LevelSelection::levelToLoad = 1;
    e.LoadScene(scenes::kPlaySceneName);
    e.ApplyPendingLoad();
    Frames(3);
    gm = game::GameManager::instance;
    dc = gm->myTruckController;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.Frame(1.0 / 60);
  }
  // Both strings must match exactly, so leaving out arg finds only buttons with an empty argument.
  // Buttons under an inactive parent don't count. With several matches the last one visited wins,
  // and with none the result is null.
  Button* Find(const std::string& handler, const std::string& arg = "") {
    Button* found = nullptr;
    e.ForEachObject([&](GameObject* o) {
      if (auto* b = o->GetComponent<Button>(); b && b->handler == handler && b->argument == arg && o->activeInHierarchy())
        found = b;
    });
    return found;
  }
  // A missing button ends only this helper: the fatal assertion returns from Press, and the
  // calling test carries on with its next line. The frame after the press lets per-frame code
  // react before the caller checks anything.
  void Press(const std::string& handler, const std::string& arg = "") {
    auto* b = Find(handler, arg);
    ASSERT_NE(b, nullptr) << handler << " " << arg;
    b->Press();
    Frames(1);
  }
};

TEST_F(PlayScene, CruiseControlStepsAndHoldsTheTruckWhenOff) {
  // Read before cruise control opens, because opening it sets maxSpeed to 0 and the truck's own
  // figure then survives only in maximumSpeed.
  const float top = dc->maxSpeed;
  dc->StartEngine();
  Frames(150);
  Press("DashboardButton.OnClicked", "AutoAcceleration");
  auto* ac = game::AutoAcceleration::instance;
  ASSERT_NE(ac, nullptr);
  EXPECT_TRUE(ac->autoPilotBtnsObj->activeInHierarchy());
  EXPECT_FLOAT_EQ(ac->maximumSpeed, top);
  EXPECT_EQ(dc->maxSpeed, 0) << "cruise off: the pedal cannot accelerate";
  std::string label = ac->speedtext->text;
  Press("AutoAcceleration.AutoPilotBtnClicked");
  EXPECT_TRUE(ac->autoPilot);
  EXPECT_EQ(dc->maxSpeed, 60);
  EXPECT_EQ(ac->speedtext->text, label) << "the label waits for a speed button";
  EXPECT_EQ(dc->throttleInput, 1) << "forward gear: full throttle";
  // 60 is the lowest cruise speed as well as the first, so a decrease from there changes nothing.
  Press("AutoAcceleration.DecreaseSpeed");
  EXPECT_EQ(dc->maxSpeed, 60);
  Press("AutoAcceleration.IncreaseSpeed");
  EXPECT_EQ(dc->maxSpeed, 65);
  EXPECT_EQ(ac->speedtext->text, "65\n KM/H");
  // Steps of 5 while at or below the truck's own top speed: the last one passes it by up to 5.
  float expect = 65;
  for (int i = 0; i < 20; ++i) {
    Press("AutoAcceleration.IncreaseSpeed");
    // The test is made before the step, which is why the speed can pass top once. With a top of 80
    // it goes 65, 70, 75, 80, 85 and then stays at 85. Twenty presses from 65 reach 165 at most,
    // so the check for passing top needs a truck whose top speed is below 165.
    if (expect <= top) expect += 5;
    EXPECT_EQ(dc->maxSpeed, expect);
  }
  EXPECT_GT(dc->maxSpeed, top);
  EXPECT_LE(dc->maxSpeed, top + 5);
  Press("AutoAcceleration.AutoPilotBtnClicked");
  EXPECT_EQ(dc->maxSpeed, 0);
}

TEST_F(PlayScene, CameraToggleShowsTheCockpitAndBack) {
  auto* pm = gm->myTruck->GetComponent<game::PlayerManager>();
  ASSERT_NE(pm, nullptr);
  // Counts are compared with a baseline, since the fixture's loading and earlier frames may
  // already have played the sound.
  int clicks = sound->Sound_Button->playCount();
  Press("DashboardButton.OnClicked", "ChangeCamera");
  Frames(1);
  EXPECT_EQ(sound->Sound_Button->playCount(), clicks + 1);
  EXPECT_FALSE(pm->truckBody->activeSelf());
  EXPECT_TRUE(pm->truckDriverViewObj->activeSelf());
  EXPECT_TRUE(gm->DriverViewImg->gameObject()->activeSelf());
  EXPECT_FALSE(gm->normalMinimap->activeSelf());
  // The same button leads back, and all four objects must return to their first state: body and
  // minimap shown, cockpit and driver image hidden.
  Press("DashboardButton.OnClicked", "ChangeCamera");
  Frames(1);
  EXPECT_TRUE(pm->truckBody->activeSelf());
  EXPECT_FALSE(pm->truckDriverViewObj->activeSelf());
  EXPECT_FALSE(gm->DriverViewImg->gameObject()->activeSelf());
  EXPECT_TRUE(gm->normalMinimap->activeSelf());
}

TEST_F(PlayScene, WithoutAHoodCameraTheToggleClicksTwiceAndStaysOutside) {
  auto* hood = gm->myTruck->Find("HoodCamera");
  ASSERT_NE(hood, nullptr);
  e.Destroy(hood);
  // Lets the destruction go through before the toggle is pressed, so the press meets a truck
  // without its hood camera.
  Frames(1);
  auto* cam = e.FindObjectOfType<kit::ChaseCamera>();
  int clicks = sound->Sound_Button->playCount();
  Press("DashboardButton.OnClicked", "ChangeCamera");
  // With a hood camera one press gives one click, as the test above expects. Here the same press
  // gives two and the camera ends in third person again.
  EXPECT_EQ(sound->Sound_Button->playCount(), clicks + 2);
  EXPECT_EQ(cam->cameraMode, kit::CameraMode::ThirdPerson);
}

TEST_F(PlayScene, GearLeverPositionsAndTheIcon) {
  auto* lever = e.FindObject("GearLever")->GetComponent<Scrollbar>();
  gm->ControlsObj->SetActive(true);  // the lever and its icon live on the driving controls
  // Fetched after the controls are switched on, because the icon belongs to them and the test
  // needs its instance to be set.
  auto* icon = game::GearImage::instance;
  ASSERT_NE(icon, nullptr);
  // No frame runs between setting the lever and the checks, so direction and icon must both change
  // within SetValue itself. The values 0.3 and 0.4 both mean forward, 0.6 means reverse.
  lever->SetValue(0.3f);
  EXPECT_EQ(dc->direction, 1);
  EXPECT_TRUE(icon->gearD->gameObject()->activeSelf());
  lever->SetValue(0.4f);  // same position: nothing
  EXPECT_EQ(dc->direction, 1);
  lever->SetValue(0.6f);
  EXPECT_EQ(dc->direction, -1);
  EXPECT_TRUE(icon->gearR->gameObject()->activeSelf());
  EXPECT_FALSE(icon->gearD->gameObject()->activeSelf());
}

}  // namespace
