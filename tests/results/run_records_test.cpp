// Beside the fixed score: each finished run is rated one to three stars, the best time and the most
// stars of every level are kept under keys of their own, shown on the level-complete page and the
// level tiles, and the run just finished can be watched again.
#include <gtest/gtest.h>

#include <string>

#include "app/autopilot.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/store.h"
#include "engine/ui.h"
#include "engine/ui_style.h"
#include "game/core/game_enums.h"
#include "game/level/game_manager.h"
#include "game/menus/level_records_view.h"
#include "game/menus/level_selection.h"
#include "game/results/run_records.h"
#include "game/results/run_replay.h"
#include "game/results/run_result_panel.h"
#include "scenes/scenes.h"

using game::RunRecords;

namespace {

TEST(RunRecords, StarsComeFromTheTimeLeftTheDamageAndTheTrailer) {
  struct Case {
    float left, damage;
    bool trailer;
    int stars;
  } cases[] = {
      {90, 0, true, 3},     // plenty of time, unscathed, trailer home
      {40, 2.5f, true, 3},  // two fifths left, a quarter of the health lost
      {39, 0, true, 2},     // under two fifths
      {60, 3, true, 2},     // one crash too many
      {25, 0, true, 2},     // a quarter left
      {24, 0, true, 1},
      {90, 0, false, 1},    // the trailer left behind
  };
  for (auto& c : cases) EXPECT_EQ(RunRecords::Stars(c.left, 100, c.damage, c.trailer), c.stars) << c.left << " s left";
}

TEST(RunRecords, TheBestTimeAndTheMostStarsAreKeptUnderTheirOwnKeys) {
  engine::Engine e;
  RunRecords::ClearLast();
  EXPECT_EQ(RunRecords::BestTimeText(4), "--:--");
  auto first = RunRecords::Finish(4, 125.44f, 70, 200, 0, true);
  EXPECT_TRUE(first.newBestTime);
  EXPECT_TRUE(first.moreStars);
  EXPECT_EQ(first.stars, 2);
  auto slower = RunRecords::Finish(4, 130, 90, 200, 0, true);  // slower, but three stars
  EXPECT_FALSE(slower.newBestTime);
  EXPECT_EQ(slower.stars, 3);
  EXPECT_EQ(slower.bestTime, first.bestTime);
  auto faster = RunRecords::Finish(4, 101, 10, 200, 9, false);  // faster, one star
  EXPECT_TRUE(faster.newBestTime);
  EXPECT_FALSE(faster.moreStars);
  EXPECT_EQ(e.store().GetInt("besttime4"), 1010);  // tenths of a second
  EXPECT_EQ(e.store().GetInt("stars4"), 3);
  EXPECT_EQ(RunRecords::BestTimeText(4), "1:41.0");
  EXPECT_EQ(RunRecords::Last()->level, 4);
  EXPECT_FALSE(e.store().HasKey("besttime3"));
}

engine::Button* ButtonFor(engine::Engine& e, const std::string& handler) {
  engine::Button* found = nullptr;
  e.ForEachObject([&](engine::GameObject* o) {
    if (!o->activeInHierarchy()) return;
    for (auto* b : o->GetComponents<engine::Button>())
      if (b->handler == handler && b->interactable) found = b;
  });
  return found;
}

TEST(RunRecords, ADrivenRunIsRatedShownAndReplayedThenTheTilesShowIt) {
  engine::Engine e;
  game::GameEnums::ResetProcessState();
  RunRecords::ClearLast();
  game::RunReplay::Reset();
  scenes::RegisterGameScenes(e);
  app::AutopilotResult r;
  ASSERT_EQ(app::RunAutopilotLevel(e, 1, 1, &r), 0) << r.failure;
  ASSERT_EQ(e.activeSceneName(), "0_LevelComplete");
  EXPECT_EQ(RunRecords::BestStars(1), 3);
  EXPECT_GT(RunRecords::BestTime(1), 30);
  ASSERT_TRUE(game::RunReplay::HasRecording(1));
  auto frames = [&](double s) {
    for (int i = 0; i < int(s * 60); ++i) e.Frame(1.0 / 60);
  };

  // The page: three lit stars and the time, and the replay only once the coins are in.
  frames(6.5);
  auto* panel = e.FindObjectOfType<game::RunResultPanel>();
  ASSERT_NE(panel, nullptr);
  for (auto* star : panel->stars) EXPECT_EQ(star->sprite, engine::style::icon::kStar);
  EXPECT_EQ(panel->timeText->text, "Time " + RunRecords::FormatTime(RunRecords::Last()->timeUsed));
  EXPECT_EQ(ButtonFor(e, "RunResultPanel.ReplayBtnClicked"), nullptr);
  frames(1.5);
  int coins = game::GameEnums::TotalCoins();
  EXPECT_EQ(coins, 1500);
  auto* replay = ButtonFor(e, "RunResultPanel.ReplayBtnClicked");
  ASSERT_NE(replay, nullptr);
  replay->Press();

  // The replay: the rig follows the recording, the driving HUD is gone, nothing is scored again.
  for (int i = 0; i < 400 && e.activeSceneName() != scenes::kPlaySceneName; ++i) e.Frame(1.0 / 60);
  ASSERT_EQ(e.activeSceneName(), scenes::kPlaySceneName);
  frames(20);  // past the coupling, on the road
  auto* director = e.FindObjectOfType<game::ReplayDirector>();
  auto* gm = game::GameManager::instance;
  ASSERT_TRUE(director && gm && gm->myTruck);
  EXPECT_GT(director->time(), 19);
  EXPECT_LT(glm::distance(gm->myTruck->position(), game::RunReplay::At(director->time()).truckPos), 0.5f);
  EXPECT_GT(glm::distance(gm->myTruck->position(), game::RunReplay::samples().front().truckPos), 20);
  EXPECT_FALSE(gm->ControlsObj->activeInHierarchy());
  EXPECT_TRUE(director->overlay->activeSelf());

  // A key ends it on the level selection, where level 1's tile shows its stars and best time.
  e.input().PressKey(engine::Key::Escape);
  e.Frame(1.0 / 60);
  e.input().ReleaseKey(engine::Key::Escape);
  for (int i = 0; i < 120 && e.activeSceneName() != "0_LevelSelection"; ++i) e.Frame(1.0 / 60);
  ASSERT_EQ(e.activeSceneName(), "0_LevelSelection");
  frames(0.5);
  auto* tiles = e.FindObjectOfType<game::LevelRecordsView>();
  ASSERT_NE(tiles, nullptr);
  EXPECT_EQ(tiles->tiles[0].stars[2]->sprite, engine::style::icon::kStar);
  EXPECT_EQ(tiles->tiles[1].stars[0]->sprite, engine::style::icon::kStarEmpty);
  EXPECT_EQ(tiles->tiles[0].bestTime->text, "Best " + RunRecords::BestTimeText(1));
  EXPECT_EQ(game::GameEnums::TotalCoins(), coins);
  EXPECT_FALSE(game::RunReplay::playing());
}

}  // namespace
