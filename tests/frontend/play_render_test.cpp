// The play scene in a window: a third-person frame with traffic and the HUD, the driver view and the
// rain; each shows something and they differ where they must.
#include <gtest/gtest.h>

#include <functional>

#include "engine/engine.h"
#include "frontend/desktop.h"
#include "game/core/game_enums.h"
#include "game/level/game_manager.h"
#include "game/menus/level_selection.h"
#include "picture.h"
#include "scenes/scenes.h"

namespace {
using frontend_test::Picture;

Picture ShootPlay(const std::string& name, int level, std::function<void(engine::Engine&)> atFrame5) {
  game::GameEnums::ResetProcessState();
  game::LevelSelection::levelToLoad = level;
  engine::Engine e;
  scenes::RegisterGameScenes(e);
  e.LoadScene(scenes::kPlaySceneName);
  e.ApplyPendingLoad();
  frontend::DesktopOptions o;
  o.width = 640;
  o.height = 360;
  o.sound = false;
  o.controlsPath = frontend_test::ArtifactDir() + "/controls-unused.json";
  o.screenshotPath = frontend_test::ArtifactDir() + "/" + name + ".png";
  o.screenshotAt = 2.5;
  o.perFrame = [&] {
    if (e.time().frameCount == 3) e.controls().startEngine = true;
    if (e.time().frameCount == 5 && atFrame5) atFrame5(e);
  };
  EXPECT_EQ(frontend::RunDesktop(e, o), 0) << name;
  return frontend_test::LoadPicture(o.screenshotPath);
}

float Chroma(engine::Vec3 c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); }

TEST(PlayRenderTest, ThirdPersonDriverViewAndRain) {
  if (!frontend::DisplayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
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

}  // namespace
