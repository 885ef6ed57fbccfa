/*
 * Drives a Journey through the front end without a window and checks the levels played, the coins
 * and unlocks left behind and the text written to the stream. A light scene takes the play scene's
 * name and loads the win or the fail page a second after it starts, so no level is really driven.
 * The fixture's pilot factory notes each level it is asked for. Progress lives in process-wide
 * game state, which is why SetUp resets it first.
 */
#include "app/journey.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/game_app.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "game/core/game_enums.h"
#include "game/menus/level_selection.h"
#include "scenes/scenes.h"

namespace {

// The front end with a play scene that finishes (or fails) its level a second after it loads, and a
// pilot that only counts its frames.
class JourneyTest : public ::testing::Test {
 protected:
  struct Finish : engine::Component {
    // Static, because the component is created afresh with each play scene. With 1, the first load
    // sees 1 > 0 and fails, the next sees 0 and completes.
    static inline int failsLeft = 0;
    void Start() override {
      Invoke([this] { engine().LoadScene(failsLeft-- > 0 ? "0_LevelFail" : "0_LevelComplete"); }, 1.0);
    }
  };
  struct CountingPilot : app::FrameDriver {
    int* frames;
    explicit CountingPilot(int* f) : frames(f) {}
    void Step() override { ++*frames; }
    // Stays false, so the level ends through Finish and not through the pilot.
    bool Done() const override { return false; }
    int ExitStatus() const override { return 0; }
  };

  void SetUp() override {
    game::GameEnums::ResetProcessState();
    game::LevelSelection::levelToLoad = 0;
    Finish::failsLeft = 0;
    scenes::RegisterGameScenes(e);
    // Registered after the game's scenes, so that the play scene's name leads to this light scene.
    e.RegisterScene(scenes::kPlaySceneName, scenes::kPlayScene,
                      [](engine::Engine& en) { en.CreateObject("Finish")->AddComponent<Finish>(); });
    e.LoadScene("0_MenuScene");
    e.ApplyPendingLoad();
  }
  int Play(app::Journey& j) {
    app::HeadlessRun run;
    run.maxSeconds = 600;
    run.driver = &j;
    return app::RunHeadless(e, run, out);
  }
  app::Journey::PilotFactory Pilot() {
    return [this](engine::Engine&, int level) {
      levelsPiloted.push_back(level);
      return std::make_unique<CountingPilot>(&pilotFrames);
    };
  }

  engine::Engine e;
  std::ostringstream out;
  std::vector<int> levelsPiloted;
  int pilotFrames = 0;
};

TEST_F(JourneyTest, ThreeLevelsInOrderBuyTheSecondTruckWhenTheCoinsAllow) {
  app::Journey j(e, 3, Pilot(), out);
  ASSERT_EQ(Play(j), 0) << out.str();
  EXPECT_EQ(levelsPiloted, (std::vector<int>{1, 2, 3}));
  EXPECT_GT(pilotFrames, 100);
  EXPECT_EQ(j.levelsCompleted(), 3);
  EXPECT_EQ(j.coinsEarned(), 1500 + 1600 + 1700);
  // Levels 1 and 2 bring 3100, enough for the truck, so 100 coins are left before level 3 adds
  // 1700: 4800 - 3000 = 1800.
  EXPECT_EQ(j.coinsSpent(), 3000);
  EXPECT_EQ(game::GameEnums::TotalCoins(), j.coinsEarned() - j.coinsSpent());
  EXPECT_EQ(game::GameEnums::LevelsUnlocked(), 4);
  EXPECT_EQ(game::GameEnums::VehiclesUnlocked(), "110000000000000");
  EXPECT_EQ(game::GameEnums::currentVehicleNum, 1) << "the bought truck drives level 3";
  std::string s = out.str();
  EXPECT_NE(s.find("journey: 0_LevelComplete"), std::string::npos);
  EXPECT_NE(s.find("bought truck 1 for 3000 coins"), std::string::npos);
  EXPECT_NE(s.find("Journey done: 3 of 3 levels completed"), std::string::npos);
  EXPECT_NE(s.find("coins 1800"), std::string::npos);
}

TEST_F(JourneyTest, FailedLevelIsRetriedFromTheLevelSelection) {
  Finish::failsLeft = 1;
  app::Journey j(e, 1, Pilot(), out);
  ASSERT_EQ(Play(j), 0) << out.str();
  EXPECT_EQ(levelsPiloted, (std::vector<int>{1, 1}));
  EXPECT_NE(out.str().find("level 1 failed, trying again"), std::string::npos);
  EXPECT_EQ(game::GameEnums::TotalCoins(), 1500);
}

TEST_F(JourneyTest, WithoutAnAutopilotItStopsAtThePlayScene) {
  engine::LogCapture log;
  // An empty pointer from the factory means that the level has no pilot.
  app::Journey j(e, 1, [](engine::Engine&, int) { return std::unique_ptr<app::FrameDriver>(); }, out);
  EXPECT_EQ(Play(j), 1);
  EXPECT_NE(j.failure().find("no autopilot"), std::string::npos);
  EXPECT_TRUE(log.Contains("Journey failed"));
}

}  // namespace
