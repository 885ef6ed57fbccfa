// The pause button's delayed time stop and the pause page's resume and give-up.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "game/core/sound_manager.h"
#include "game/level/pause_page.h"
#include "play_fixture.h"

using leveltest::PlayScene;

TEST(PausePage, ResumeWithinTwoSecondsLeavesTheGameRunning) {
  PlayScene s(1);
  ASSERT_TRUE(s.Press("GameManager.PausebtnClicked"));
  EXPECT_TRUE(s.gm()->pausePage->activeSelf());
  s.Seconds(1);
  ASSERT_TRUE(s.Press("PausePage.resumeBtnClicked"));
  EXPECT_FALSE(s.gm()->pausePage->activeSelf());
  s.Seconds(2);
  EXPECT_EQ(s.e.time().timeScale, 1);
}

TEST(PausePage, TimeStopsAfterTwoSecondsUntilResume) {
  PlayScene s(1);
  auto* pause = s.gm()->pausePage;
  auto* title = pause->Find("Box");  // the page's panel, with its title and buttons
  float home = title->localPosition().x;
  ASSERT_TRUE(s.Press("GameManager.PausebtnClicked"));
  EXPECT_NEAR(title->localPosition().x, -1500, 1) << "the page slides in";
  s.Seconds(1.9);
  EXPECT_EQ(s.e.time().timeScale, 1);
  EXPECT_NEAR(title->localPosition().x, home, 0.01);
  s.Seconds(0.2);
  EXPECT_EQ(s.e.time().timeScale, 0);
  s.lm()->startTimer = true;
  float t = s.lm()->levelTime;
  s.Seconds(2);
  EXPECT_FLOAT_EQ(s.lm()->levelTime, t);
  ASSERT_TRUE(s.Press("PausePage.resumeBtnClicked"));
  EXPECT_EQ(s.e.time().timeScale, 1);
  // Showing the page again slides from the far left to the same place.
  ASSERT_TRUE(s.Press("GameManager.PausebtnClicked"));
  s.Seconds(0.3);
  ASSERT_TRUE(s.Press("PausePage.resumeBtnClicked"));
  ASSERT_TRUE(s.Press("GameManager.PausebtnClicked"));
  s.Seconds(1.1);
  EXPECT_NEAR(title->localPosition().x, home, 0.01);
}

TEST(PausePage, RetryWhileStoppedStillReachesLevelFail) {
  PlayScene s(1);
  ASSERT_TRUE(s.Press("GameManager.PausebtnClicked"));
  s.Seconds(2.2);
  ASSERT_EQ(s.e.time().timeScale, 0);
  ASSERT_TRUE(s.Press("PausePage.RetryBtnClicked"));
  EXPECT_EQ(s.e.time().timeScale, 1);
  s.Seconds(0.15);
  EXPECT_EQ(s.e.activeSceneName(), scenes::kPlaySceneName);
  s.Seconds(0.1);
  EXPECT_EQ(s.e.activeSceneName(), "0_LevelFail");
}

// Restart plays the level again from the level selection, as every level is started; time runs
// again first, also when the pause had stopped it. The settings open over the page and close back.
TEST(PausePage, RestartGoesToTheLevelSelectionAndSettingsOpenOverThePage) {
  PlayScene s(1);
  ASSERT_TRUE(s.Press("GameManager.PausebtnClicked"));
  s.Seconds(2.2);
  ASSERT_TRUE(s.Press("PausePage.SettingsBtnClicked"));
  auto* settings = s.gm()->pausePage->GetComponent<game::PausePage>()->settingsPage;
  ASSERT_TRUE(settings && settings->activeInHierarchy());
  ASSERT_TRUE(s.Press("PausePage.SettingsBackBtnClicked"));
  EXPECT_FALSE(settings->activeInHierarchy());
  EXPECT_TRUE(s.gm()->pausePage->activeSelf());
  ASSERT_TRUE(s.Press("PausePage.RestartBtnClicked"));
  EXPECT_EQ(s.e.time().timeScale, 1);
  s.Seconds(0.3);
  EXPECT_EQ(s.e.activeSceneName(), "0_LevelSelection");
}

// Leaving the pause page by any of its buttons drops the time stop the pause button left pending, at
// any moment before and after it is due: the game never freezes on the page or opens the next scene
// stopped.
TEST(PausePage, LeavingThePageAnyMomentNeverLeavesTheGameStopped) {
  for (double at : {0.5, 1.783, 1.85, 1.9, 1.95, 2.05, 3.0}) {
    SCOPED_TRACE(at);
    // The buttons that leave the play scene: give-up to the fail page, restart to the level selection.
    for (auto [button, next] : {std::pair{"PausePage.RetryBtnClicked", "0_LevelFail"},
                                std::pair{"PausePage.RestartBtnClicked", "0_LevelSelection"}}) {
      SCOPED_TRACE(button);
      PlayScene s(1);
      ASSERT_TRUE(s.Press("GameManager.PausebtnClicked"));
      s.Seconds(at);
      ASSERT_TRUE(s.Press(button));
      s.Seconds(0.5);
      ASSERT_EQ(s.e.activeSceneName(), next);
      EXPECT_EQ(s.e.time().timeScale, 1);
      if (next != std::string("0_LevelFail")) continue;
      ASSERT_TRUE(s.Press("LevelFail.RetryBtnClicked"));
      s.Seconds(2.1);
      EXPECT_EQ(s.e.activeSceneName(), "0_LevelSelection") << "the fail page's retry loads";
    }
    {
      PlayScene s(1);
      ASSERT_TRUE(s.Press("GameManager.PausebtnClicked"));
      s.Seconds(at);
      ASSERT_TRUE(s.Press("PausePage.resumeBtnClicked"));
      // A second pause right after: its own stop comes 2 s after it, not the first one's.
      ASSERT_TRUE(s.Press("GameManager.PausebtnClicked"));
      s.Seconds(1.9);
      EXPECT_EQ(s.e.time().timeScale, 1);
      s.Seconds(0.2);
      EXPECT_EQ(s.e.time().timeScale, 0);
      ASSERT_TRUE(s.Press("PausePage.resumeBtnClicked"));
      s.Seconds(3);
      EXPECT_EQ(s.e.time().timeScale, 1);
    }
  }
}
