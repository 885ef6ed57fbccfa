// Full-screen advertisements over the real play and result scenes, on our own simulated networks with
// their real durations (1.5 s loads, 5 s interstitials, 15 s videos): the game stands still under the
// advertisement and goes on from the same frame when it closes.
#include <string>

#include "game/level/game_manager.h"
#include "game/level/level_manager.h"
#include "game/menus/level_selection.h"
#include "game/results/level_complete.h"
#include "game/results/pre_level_fail.h"
#include "kit/drive_controller.h"
#include "platform/ad_overlay.h"
#include "promotion/promo_fixture.h"

namespace {

class CoveringAdTest : public promo_test::PromoTest {
 protected:
  void SetUp() override {
    game::GameEnums::ResetProcessState();
    PromoTest::SetUp();
    platform::InstallAdServices(engine, platform::MakeOwnAdClients(engine));
    BootQuiet();
  }

  void Play(int level) {
    game::LevelSelection::levelToLoad = level;
    engine.LoadScene(scenes::kPlaySceneName);
    engine.ApplyPendingLoad();
    Frame();
  }
  bool Press(const std::string& handler, const std::string& arg = {}) { return PressButton(handler, arg); }
  platform::AdOverlay* Overlay() {
    auto* o = engine.FindObject("AdOverlay");
    return o ? o->GetComponent<platform::AdOverlay>() : nullptr;
  }
  game::GameManager& gm() { return *game::GameManager::instance; }
  game::LevelManager& lm() { return *game::LevelManager::instance; }
  float Ring() { return game::PreLevelFail::instance->fillanim->fillAmount; }
  bool TruckFrozen() { return gm().myTruck->GetComponent<engine::Rigidbody>()->isKinematic; }

  // Drives level 1 to its time-out: the engine started, the time run down, the pre-fail page shown.
  void TimeOut() {
    Play(1);
    ASSERT_TRUE(Press("DashboardButton.OnClicked", "Start"));
    Run(1.5);  // the engine runs; the network's video has loaded meanwhile
    lm().levelTime = 0.2f;
    Run(0.3);
    ASSERT_TRUE(gm().prelFObj->activeInHierarchy());
    ASSERT_TRUE(TruckFrozen());
  }
};

TEST_F(CoveringAdTest, AVideoWatchedToTheEndOnThePreFailPageContinuesTheLevel) {
  TimeOut();
  Run(1);  // a third of the ring
  const float ring = Ring();
  ASSERT_GT(ring, 0.2f);
  ASSERT_TRUE(Press("PreLevelFail.WatchVideoToContinue"));
  Frame();
  ASSERT_NE(Overlay(), nullptr);
  EXPECT_TRUE(engine.covered());
  const double gameTime = engine.time().time;
  // The whole 15 s video: under it the ring, the countdown, the truck and the game clock stand still.
  for (int i = 0; i < 15 * 60 && !Overlay()->completed(); ++i) Frame();
  ASSERT_TRUE(Overlay()->completed());
  EXPECT_FLOAT_EQ(Ring(), ring);
  EXPECT_EQ(engine.activeSceneName(), scenes::kPlaySceneName) << "no hand-over under the video";
  EXPECT_DOUBLE_EQ(engine.time().time, gameTime);
  EXPECT_TRUE(TruckFrozen());
  ASSERT_TRUE(Press("AdOverlay.Close"));
  Run(0.1);
  EXPECT_FALSE(engine.covered());
  EXPECT_FALSE(gm().prelFObj->activeInHierarchy());
  EXPECT_FALSE(TruckFrozen());
  EXPECT_FALSE(gm().myTruckController->engineRunning) << "the engine stays off until started";
  EXPECT_NEAR(lm().levelTime, 60, 0.2);
  Run(5);
  EXPECT_EQ(engine.activeSceneName(), scenes::kPlaySceneName);
  EXPECT_EQ(log.Count("RunActions pageType=LF"), 0);
  // The next time-up offers the video again from an empty ring.
  lm().levelTime = 0.1f;
  Run(0.2);
  ASSERT_TRUE(gm().prelFObj->activeInHierarchy());
  EXPECT_LT(Ring(), 0.1f);
  EXPECT_EQ(log.Count("RunActions pageType=PreLF"), 2);
}

TEST_F(CoveringAdTest, AVideoClosedEarlyPaysNothingAndTheRingGoesOnFromWhereItStood) {
  TimeOut();
  Run(0.5);
  const float ring = Ring();
  ASSERT_TRUE(Press("PreLevelFail.WatchVideoToContinue"));
  Frame();
  ASSERT_NE(Overlay(), nullptr);
  Run(5);
  EXPECT_FLOAT_EQ(Ring(), ring);
  ASSERT_TRUE(Press("AdOverlay.Close"));
  Frame();
  Frame();
  EXPECT_TRUE(log.Contains("Reward video result rewarded=False"));
  EXPECT_TRUE(gm().prelFObj->activeInHierarchy());
  EXPECT_NEAR(Ring(), ring + 0.01f, 0.006f) << "one or two frames on";
  // The rest of the ring's 200 frames: the hand-over reports the fail page, whose interstitial (the
  // level's start preloaded it) holds the 1.5 s wait for the fail scene until it is closed.
  Run((1 - ring) * 200 / 60 + 0.1);
  ASSERT_NE(Overlay(), nullptr);
  EXPECT_FALSE(Overlay()->options.rewarded);
  Run(5.1);
  EXPECT_EQ(engine.activeSceneName(), scenes::kPlaySceneName);
  ASSERT_TRUE(Press("AdOverlay.Close"));
  Run(1.4);
  EXPECT_EQ(engine.activeSceneName(), scenes::kPlaySceneName);
  Run(0.2);
  EXPECT_EQ(engine.activeSceneName(), "0_LevelFail");
}

TEST_F(CoveringAdTest, AnInterstitialOnLevelCompleteHoldsTheCountAndTheCredit) {
  Play(1);  // the level's start preloads the interstitial
  Run(2);
  engine.LoadScene("0_LevelComplete");
  const int coins = Coins();
  Frame();
  Frame();
  ASSERT_NE(Overlay(), nullptr) << "the level-complete interstitial shows at once";
  auto* level = engine.FindObject("LevelScoreText")->GetComponent<engine::Text>();
  const double opened = engine.time().time;
  Run(5.5);  // the whole interstitial, and its Close is up
  EXPECT_EQ(level->text, "0") << "the count-up waits under the advertisement";
  EXPECT_EQ(Coins(), coins);
  EXPECT_DOUBLE_EQ(engine.time().time, opened);
  ASSERT_TRUE(Press("AdOverlay.Close"));
  Run(2.5);
  EXPECT_EQ(level->text, "500") << "the count goes on when it closes";
  Run(4.8);
  EXPECT_EQ(Coins(), coins) << "the credit comes 7.5 s of the page's own time after it opened";
  Run(0.3);
  EXPECT_EQ(Coins(), coins + game::LevelComplete::instance->RunTotal(1));
}

}  // namespace

namespace {

// The app going to the background (the desktop window losing the focus) reaches the networks and
// pauses the level; coming back leaves the pause page for the player.
TEST_F(CoveringAdTest, TheAppsPauseReachesTheNetworksAndPausesTheLevel) {
  Play(1);
  ASSERT_TRUE(Press("DashboardButton.OnClicked", "Start"));
  Run(1);
  engine.SetApplicationPaused(true);
  EXPECT_TRUE(log.Contains("------- OnApplicationPause paused=True"));
  EXPECT_TRUE(gm().pausePage->activeInHierarchy());
  Run(2.1);
  EXPECT_EQ(engine.time().timeScale, 0);
  engine.SetApplicationPaused(false);
  EXPECT_TRUE(log.Contains("------- OnApplicationPause paused=False"));
  Run(1);
  EXPECT_TRUE(gm().pausePage->activeInHierarchy());
  EXPECT_EQ(engine.time().timeScale, 0);
  ASSERT_TRUE(Press("PausePage.resumeBtnClicked"));
  EXPECT_EQ(engine.time().timeScale, 1);
}

}  // namespace
