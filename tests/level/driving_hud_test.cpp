// The play screen's read-outs and hints in the real play scene: the engine button says what a press
// will do, the speedometer follows the truck, and each hint leaves once its step is done and never
// shows over a page.
#include <gtest/gtest.h>

#include "app/gallery.h"
#include "engine/engine.h"
#include "engine/ui.h"
#include "game/level/game_manager.h"
#include "kit/drive_controller.h"

namespace {

using app::gallery::Stage;

// Plays level 1 through the gallery's Stage and compares what the canvas shows with the state of
// the truck. Each test chains presses, control changes and waits on the stage, then looks objects
// up by name or path in the engine. The stage records a failed step instead of throwing it at the
// test, so failed() is asserted where later checks depend on the steps before.
class DrivingHud : public ::testing::Test {
 protected:
  engine::Engine e;
  // Built from e, so it has to be declared after it; it is also destroyed first.
  Stage s{e};
  void SetUp() override {
    app::gallery::PrepareEngine(e);
    s.Play(1);
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a half-opened
    // scene.
    ASSERT_FALSE(s.failed()) << s.failure();
  }
  // A name that isn't found counts as hidden, as does an object under an inactive parent, so a
  // check for hidden means most beside one that sees the same name shown.
  bool Shown(const char* name) {
    auto* o = e.FindObject(name);
    return o && o->activeInHierarchy();
  }
  // Dereferences both lookups unchecked, so the path has to name an existing object with a Text.
  std::string Text(const char* path) { return e.FindObject(path)->GetComponent<engine::Text>()->text; }
  kit::DriveController* Truck() { return game::GameManager::instance->myTruckController; }
};

TEST_F(DrivingHud, EngineButtonSaysWhatAPressWillDo) {
  EXPECT_TRUE(Shown("StartEngineBtn"));
  EXPECT_FALSE(Shown("StopEngineBtn"));
  s.Press("DashboardButton.OnClicked", "Start").Wait(1.5);
  ASSERT_TRUE(Truck()->engineRunning);
  EXPECT_FALSE(Shown("StartEngineBtn"));
  ASSERT_TRUE(Shown("StopEngineBtn"));
  EXPECT_EQ(Text("Canvas/StopEngineBtn/Caption"), "STOP ENGINE");
  s.Press("DashboardButton.OnClicked", "Stop").Frames(2);
  ASSERT_FALSE(s.failed()) << s.failure();
  EXPECT_FALSE(Truck()->engineRunning);
  EXPECT_TRUE(Shown("StartEngineBtn"));
  EXPECT_FALSE(Shown("StopEngineBtn"));
}

TEST_F(DrivingHud, SpeedometerShowsSpeedGearAndRevs) {
  auto* revs = e.FindObject("Canvas/Speedometer/Revs")->GetComponent<engine::Image>();
  s.Frames(2);
  // Within a frame's change of the truck's own speed, in whole km/h.
  auto speedShown = [&] { return std::stoi(Text("Canvas/Speedometer/Speed")); };
  EXPECT_NEAR(speedShown(), Truck()->speed(), 1.5);
  EXPECT_EQ(Text("Canvas/Speedometer/GearBox/Gear"), "N") << "engine off";
  EXPECT_EQ(revs->fillAmount, 0);
  // The throttle is set once and holds over the 4 s wait, until it is set back to 0 further down.
  s.StartEngine().Do([](engine::Engine& en) { en.controls().throttle = 1; }).Wait(4);
  auto* dc = Truck();
  EXPECT_GT(dc->speed(), 5);
  EXPECT_NEAR(speedShown(), dc->speed(), 1.5);
  // currentGear counts from 0 and the display from 1, so gear 0 reads D1.
  EXPECT_EQ(Text("Canvas/Speedometer/GearBox/Gear"), "D" + std::to_string(dc->currentGear + 1));
  EXPECT_NEAR(revs->fillAmount, dc->engineRPM() / dc->maxEngineRPM, 0.02);
  EXPECT_GT(revs->fillAmount, 0.2);
  s.Do([](engine::Engine& en) { en.controls().throttle = 0; }).Do([dc](engine::Engine&) { dc->ShiftToReverse(); }).Frames(2);
  EXPECT_EQ(Text("Canvas/Speedometer/GearBox/Gear"), "R");
}

TEST_F(DrivingHud, HintsLeaveOnceTheirStepIsDoneAndNeverShowOverAPage) {
  s.StartEngine().Frames(2);
  EXPECT_TRUE(Shown("CoupleHint"));
  EXPECT_FALSE(Shown("RouteHint"));
  s.Press("GameManager.PausebtnClicked").Frames(2);
  EXPECT_FALSE(Shown("CoupleHint")) << "over the pause page";
  s.Press("PausePage.resumeBtnClicked").Frames(2);
  EXPECT_TRUE(Shown("CoupleHint"));
  s.Couple().Frames(2);
  ASSERT_FALSE(s.failed()) << s.failure();
  EXPECT_FALSE(Shown("CoupleHint")) << "the trailer is coupled";
  EXPECT_TRUE(Shown("RouteHint"));
  // The route hint goes by elapsed time, unlike the coupling hint, which goes on the coupling
  // itself.
  s.Wait(8.5);
  EXPECT_FALSE(Shown("RouteHint")) << "the route was followed for a while";
}

}  // namespace
