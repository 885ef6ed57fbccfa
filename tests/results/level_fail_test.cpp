/*
 * Follows a lost level from the countdown ring on the pre-fail page to the fail scene.
 * PreLevelFailTest builds a scene with that page alone and steps it by frames: a full ring hands
 * over to the fail scene, while a fully watched video calls continueLevel instead. LevelFailTest
 * loads the fail scene directly for its report, sound and buttons. The last test loses a level in
 * the real play scene in three ways and reads the hint shown afterwards.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/render.h"
#include "game/level/damage_controller.h"
#include "level/play_fixture.h"
#include "game/results/level_fail.h"
#include "game/results/pre_level_fail.h"
#include "page_support/page_fixture.h"

using game::PageType;
using game::PreLevelFail;

namespace {

// A play scene with just the pre-fail page, shown as the level's time-out shows it.
class PreLevelFailTest : public pagetest::PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    AddOrchestrator();
    // The builder runs when the scene is loaded and fills pre through the captured this, so pre is
    // null until then and the fixture must outlive the scene's use.
    e.RegisterScene("PreFailOnly", 40, [this](engine::Engine& en) {
      auto* page = en.CreateObject("PreLFPage");
      auto* panel = en.CreateObject("Panel", page);
      auto* ring = en.CreateObject("Ring", panel)->AddComponent<engine::Image>();
      auto* btn = en.CreateObject("WatchVideo", panel)->AddComponent<engine::Button>();
      auto* loading = en.CreateObject("Loading", page);
      loading->SetActive(false);
      game::PreLevelFailParts parts;
      parts.page = page;
      parts.fillanim = ring;
      parts.preLFObj = panel;
      parts.loadingPage = loading;
      parts.watchVideoBtn = btn;
      // Takes the place of the level's own continuation: it counts the call and hides the page, so
      // a later SetActive(true) is a fresh showing.
      parts.continueLevel = [this, page] {
        ++continues;
        page->SetActive(false);
      };
      pre = game::AttachPreLevelFail(parts);
      // Hidden again once attached, so the ring starts only when a test shows the page.
      page->SetActive(false);
    });
    Load("PreFailOnly");
    page = e.FindObject("PreLFPage");
  }
  float Fill() const { return pre->fillanim->fillAmount; }

  PreLevelFail* pre = nullptr;
  engine::GameObject* page = nullptr;
  int continues = 0;
};

TEST_F(PreLevelFailTest, FullRingHandsOverToTheFailScene) {
  page->SetActive(true);
  EXPECT_EQ(Reports(PageType::PreLF), 1);
  // The ring needs 200 frames: still short of 1 after 199, exactly 1 after 200. The hand-over
  // comes one frame later, on the 201st, which is why the fail report is still 0 when the ring is
  // full.
  Frames(199);
  EXPECT_LT(Fill(), 1);
  Frames(1);
  EXPECT_EQ(Fill(), 1);
  EXPECT_EQ(Reports(PageType::LF), 0);
  Frames(1);
  EXPECT_TRUE(pre->isShowLF);
  EXPECT_EQ(Reports(PageType::LF), 1);
  EXPECT_FALSE(Shown("PreLFPage/Panel"));
  EXPECT_TRUE(Shown("PreLFPage/Loading"));
  double handover = e.time().time;
  // The two checks, 0.05 s either side, pin the wait before the fail scene to 1.5 s.
  RunUntil(handover, 1.45);
  EXPECT_EQ(e.activeSceneName(), "PreFailOnly");
  RunUntil(handover, 1.55);
  EXPECT_EQ(e.activeSceneName(), "0_LevelFail");
  Frames(1);
  EXPECT_EQ(Reports(PageType::LF), 2) << "heard at the hand-over and again at the fail scene";
  EXPECT_EQ(Reports(PageType::PreLF), 1);
}

TEST_F(PreLevelFailTest, RingIgnoresTheTimeScale) {
  page->SetActive(true);
  e.time().timeScale = 0;
  // The 200 frames that fill the ring and the one that hands over, the same number as at normal
  // speed.
  Frames(201);
  EXPECT_TRUE(pre->isShowLF);
}

TEST_F(PreLevelFailTest, WatchedVideoContinuesAndTheNextTimeOutStartsAFreshRing) {
  page->SetActive(true);
  Frames(100);
  Press("PreLevelFail.WatchVideoToContinue");
  // The result is handed straight to the page, so no advertisement has to run; false must leave
  // both the page and the level as they were.
  pre->OnRewardVideoResult(false);
  EXPECT_EQ(continues, 0);
  EXPECT_TRUE(page->activeSelf()) << "an unfinished video leaves the countdown running";
  pre->OnRewardVideoResult(true);
  EXPECT_EQ(continues, 1);
  Run(3);
  EXPECT_EQ(e.activeSceneName(), "PreFailOnly");

  // Showing the page again must undo the half-filled ring of the first showing and report the page
  // a second time.
  page->SetActive(true);
  EXPECT_EQ(Fill(), 0);
  EXPECT_EQ(Reports(PageType::PreLF), 2);
  EXPECT_FALSE(pre->isShowLF);
}

TEST_F(PreLevelFailTest, VideoResultReachesThePageThroughTheOrchestrator) {
  page->SetActive(true);
  Frames(10);
  Press("PreLevelFail.WatchVideoToContinue");
  // Given to the AdManager and not to the page, so continues reaches 1 only if the result is
  // passed on.
  game::AdManager::instance->VideoWatchedSuccessfully(true);
  EXPECT_EQ(continues, 1);
}

TEST_F(PreLevelFailTest, VideoFinishingDuringTheHandOverStillContinues) {
  page->SetActive(true);
  // Four frames past the hand-over, with the 1.5 s wait for the fail scene under way. Run(2) below
  // outlasts that wait, so a load that was not called off would show as a scene change.
  Frames(205);
  ASSERT_TRUE(pre->isShowLF);
  pre->OnRewardVideoResult(true);
  Run(2);
  EXPECT_EQ(continues, 1);
  EXPECT_EQ(e.activeSceneName(), "PreFailOnly");
}

class LevelFailTest : public pagetest::PageTest {};

TEST_F(LevelFailTest, ReportsAndPlaysTheFailSound) {
  AddOrchestrator();
  auto* sm = AddSoundManager();
  // The menu music is started first so that its stopping can be seen.
  sm->Sound_menu->Play();
  game::LevelSelection::levelToLoad = 4;
  Load("0_LevelFail");
  Frames(1);
  EXPECT_FALSE(sm->Sound_menu->isPlaying());
  EXPECT_TRUE(sm->Sound_Fail->isPlaying());
  EXPECT_EQ(Reports(PageType::LF), 1);
}

TEST_F(LevelFailTest, ButtonsLeadHomeOrToTheLevelSelection) {
  struct Case {
    const char* handler;
    const char* scene;
  } cases[] = {{"LevelFail.HomeBtnClicked", "0_MenuScene"}, {"LevelFail.RetryBtnClicked", "0_LevelSelection"}};
  for (auto c : cases) {
    int levels = game::GameEnums::LevelsUnlocked();
    Load("0_LevelFail");
    Frames(1);
    Press(c.handler);
    EXPECT_TRUE(Shown("Canvas/LoadingPage"));
    // 1.9 s and then 2.1 s after the press bracket a delay of two seconds before the scene
    // changes.
    Run(1.9);
    EXPECT_EQ(e.activeSceneName(), "0_LevelFail");
    Run(0.2);
    EXPECT_EQ(e.activeSceneName(), c.scene);
    EXPECT_EQ(game::GameEnums::LevelsUnlocked(), levels) << "a failed level changes nothing stored";
  }
}

}  // namespace

namespace {

// The fail page says how the level was lost, reached from the real play scene each way.
TEST(LevelFailReason, ThePageSaysWhatHappened) {
  // lose must bring the play scene to the fail scene by itself; how only labels the trace.
  struct Case {
    const char* how;
    std::function<void(leveltest::PlayScene&)> lose;
    const char* says;
  };
  const Case cases[] = {
      {"time ran out",
       [](leveltest::PlayScene& s) {
         s.lm()->startTimer = true;
         s.lm()->levelTime = 0.1f;
         // At 60 frames a second this covers 0.1 s of level time, 200 / 60 = 3.33 s of ring and
         // 1.5 s of waiting, 4.93 s in all.
         s.Seconds(5.2);  // the ring's 200 frames and the 1.5 s hand-over
       },
       "Time ran out. Try again!"},
      {"given up on the pause page",
       [](leveltest::PlayScene& s) {
         ASSERT_TRUE(s.Press("GameManager.PausebtnClicked"));
         ASSERT_TRUE(s.Press("PausePage.RetryBtnClicked"));
         s.Seconds(0.3);
       },
       "You gave the level up. Try again!"},
      {"the wreck given up",
       [](leveltest::PlayScene& s) {
         for (int i = 0; i < 4; ++i) game::DamageController::instance->TruckDamage();
         s.Seconds(1.1);
         ASSERT_TRUE(s.Press("DamageController.CancelBtnClicked"));
         s.Frames(2);
       },
       "Your truck was wrecked. Try again!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    // A new play scene for each case, so that the reason of one loss cannot carry over into the
    // next.
    leveltest::PlayScene s(1);
    c.lose(s);
    // A failed ASSERT inside lose only leaves the lambda, so the scene is checked here before the
    // hint is looked up.
    ASSERT_EQ(s.e.activeSceneName(), "0_LevelFail");
    s.Frames(1);
    EXPECT_EQ(s.e.FindObject("Hint")->GetComponent<engine::Text>()->text, c.says);
  }
}

}  // namespace
