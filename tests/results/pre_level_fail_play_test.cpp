// The pre-fail page inside the real play scene: a watched video continues the level with 60 s.
#include <gtest/gtest.h>

#include "game/level/game_manager.h"
#include "game/level/level_manager.h"
#include "game/results/pre_level_fail.h"
#include "page_support/page_fixture.h"

namespace {

class PreLevelFailInPlayTest : public pagetest::PageTest {
 protected:
  PreLevelFailInPlayTest() { standInPlayScene = false; }
};

TEST_F(PreLevelFailInPlayTest, WatchedVideoGivesSixtySeconds) {
  AddOrchestrator();
  game::LevelSelection::levelToLoad = 1;
  Load(scenes::kPlaySceneName);
  Frames(2);
  auto* gm = game::GameManager::instance;
  ASSERT_NE(gm, nullptr);
  ASSERT_NE(gm->prelFObj, nullptr);
  game::LevelManager::instance->levelTime = 0;
  gm->prelFObj->SetActive(true);  // as the time-out shows it
  EXPECT_EQ(Reports(game::PageType::PreLF), 1);
  Frames(60);
  Press("PreLevelFail.WatchVideoToContinue");
  game::AdManager::instance->VideoWatchedSuccessfully(true);
  EXPECT_FALSE(gm->prelFObj->activeSelf());
  EXPECT_FLOAT_EQ(game::LevelManager::instance->levelTime, 60);
  Run(4);
  EXPECT_EQ(e.activeSceneName(), scenes::kPlaySceneName) << "no hand-over after the continue";
  EXPECT_EQ(Reports(game::PageType::LF), 0);
}

}  // namespace
