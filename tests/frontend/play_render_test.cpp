// The play scene in a window: a third-person frame with traffic and the HUD, the driver view and the
// rain; each shows something and they differ where they must.
#include <gtest/gtest.h>

#include <functional>

#include "engine/engine.h"
#include "engine/ui.h"
#include "frontend/desktop.h"
#include "game/core/game_enums.h"
#include "game/level/game_manager.h"
#include "game/level/level_manager.h"
#include "game/menus/level_selection.h"
#include "picture.h"
#include "scenes/scenes.h"
#include "support/required_tool.h"

namespace {
using frontend_test::Picture;

Picture ShootPlay(const std::string& name, int level, std::function<void(engine::Engine&)> atFrame5) {
  game::GameEnums::ResetProcessState();
  game::LevelSelection::levelToLoad = level;
  engine::Engine e;
  scenes::RegisterGameScenes(e);
  e.LoadScene(scenes::kPlaySceneName);
  e.ApplyPendingLoad();
  frontend::DesktopOptions o = frontend_test::ShotOptions(name, 2.5);
  o.perFrame = [&] {
    if (e.time().frameCount == 3) e.controls().startEngine = true;
    if (e.time().frameCount == 5 && atFrame5) atFrame5(e);
  };
  EXPECT_EQ(frontend::RunDesktop(e, o), 0) << name;
  return frontend_test::LoadPicture(o.screenshotPath);
}

// The shown, interactable button bound to handler.
engine::Button* Shown(engine::Engine& e, const std::string& handler) {
  engine::Button* found = nullptr;
  e.ForEachObject([&](engine::GameObject* o) {
    auto* b = o->GetComponent<engine::Button>();
    if (!found && b && b->handler == handler && b->interactable && b->isActiveAndEnabled()) found = b;
  });
  return found;
}
void Press(engine::Engine& e, const std::string& handler) {
  engine::Button* b = Shown(e, handler);
  ASSERT_NE(b, nullptr) << handler;
  b->Press();
}

float Chroma(engine::Vec3 c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); }

TEST(PlayRenderTest, ThirdPersonDriverViewAndRain) {
  TRUCK_REQUIRE(frontend::DisplayAvailable(), testsupport::kDisplay);
  {
    engine::Engine probe;
    scenes::RegisterGameScenes(probe);
    if (!probe.HasScene(scenes::kPlaySceneName)) GTEST_SKIP() << "no play scene in this build";
  }
  Picture third = ShootPlay("play-third-person", 1, nullptr);
  Picture driver = ShootPlay("play-driver-view", 1, [](engine::Engine& e) { e.input().TapKey(engine::Key::C); });
  Picture rain = ShootPlay("play-rain", 1, [](engine::Engine&) { game::GameManager::instance->RainEffectOn(); });
  ASSERT_TRUE(third.ok() && driver.ok() && rain.ok());
  for (const Picture* p : {&third, &driver, &rain}) EXPECT_GT(p->Detail(), 0.1);
  EXPECT_GT(third.MeanDifference(driver), 5.0) << "driver view";
  EXPECT_GT(third.MeanDifference(rain), 3.0) << "rain";
  EXPECT_LT(Chroma(rain.Mean()), Chroma(third.Mean())) << "rain greys the world";
}

// The play scene as a player reaches it, with the promotion framework of the first scene around it:
// the countdown runs out, the player takes the offer of a video for more time, and the ad network's
// overlay covers the road. And a paused game, whose time stands still, is still shot.
TEST(PlayRenderTest, AdvertisementOverlayAndThePausedGame) {
  TRUCK_REQUIRE(frontend::DisplayAvailable(), testsupport::kDisplay);
  auto shoot = [](const std::string& name, double seconds,
                  std::function<void(engine::Engine&, int64_t frame)> perFrame) {
    game::GameEnums::ResetProcessState();
    engine::Engine e;
    scenes::RegisterGameScenes(e);
    if (!e.HasScene(scenes::kPlaySceneName)) return Picture{};
    e.LoadScene(scenes::kFirstScene);
    e.ApplyPendingLoad();
    // Headless through the start-up (the framework stays for the whole session) and its welcome
    // gift to the menu, then into level 1.
    while (e.time().time < 5 && !Shown(e, "WelcomeGiftPage.claimBtnClick")) e.Frame(1.0 / 60);
    Press(e, "WelcomeGiftPage.claimBtnClick");
    while (e.time().time < 20 && e.activeSceneName() != "0_MenuScene") e.Frame(1.0 / 60);
    EXPECT_EQ(e.activeSceneName(), "0_MenuScene");
    e.Frame(1.0 / 60);
    game::LevelSelection::levelToLoad = 1;
    e.LoadScene(scenes::kPlaySceneName);
    e.Frame(1.0 / 60);
    const int64_t first = e.time().frameCount;
    frontend::DesktopOptions o = frontend_test::ShotOptions(name, e.time().time + seconds);
    o.perFrame = [&] {
      int64_t frame = e.time().frameCount - first;
      if (frame == 1 && Shown(e, "GameManager.Help_ContinueBtnClicked")) Press(e, "GameManager.Help_ContinueBtnClicked");
      perFrame(e, frame);
    };
    EXPECT_EQ(frontend::RunDesktop(e, o), 0) << name;
    return frontend_test::LoadPicture(o.screenshotPath);
  };
  Picture plain = shoot("play-before-ad", 1.5, [](engine::Engine&, int64_t) {});
  if (!plain.ok()) GTEST_SKIP() << "no play scene in this build";
  std::string overlayTitle;
  Picture ad = shoot("play-ad-overlay", 1.5, [&](engine::Engine& e, int64_t frame) {
    if (frame == 5) {  // the clock runs out
      game::LevelManager::instance->startTimer = true;
      game::LevelManager::instance->levelTime = 0.3f;
    }
    if (frame == 40) Press(e, "PreLevelFail.WatchVideoToContinue");
    if (auto* t = e.FindObject("AdOverlay/Title")) overlayTitle = t->GetComponent<engine::Text>()->text;
  });
  // The pause page stops the game's time 2 s after it opens: the shot is due 0.3 s of frames later.
  bool timeStood = false;
  Picture paused = shoot("play-paused", 2.3, [&](engine::Engine& e, int64_t frame) {
    if (frame == 1) Press(e, "GameManager.PausebtnClicked");
    timeStood = e.time().timeScale == 0;
  });
  ASSERT_TRUE(ad.ok() && paused.ok()) << "a shot was not saved";
  EXPECT_TRUE(timeStood) << "the paused shot was taken while the game's time stood still";
  EXPECT_NE(overlayTitle.find("served by network"), std::string::npos) << overlayTitle;
  // Not blank: the ad's cover leaves its title, countdown and button, and a hint of the page under it.
  EXPECT_GT(ad.Detail(), 0.03);
  EXPECT_GT(paused.Detail(), 0.05);
  EXPECT_GT(plain.MeanDifference(ad), 5.0) << "the overlay covers the road";
  EXPECT_GT(plain.MeanDifference(paused), 1.5) << "the pause page";
  EXPECT_GT(ad.MeanDifference(paused), 3.0);
}

}  // namespace
