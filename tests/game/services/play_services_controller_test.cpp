// Sign-in, level achievements and the leaderboard on the scripted game-services client.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "game/promotion/ad_manager.h"
#include "game/services/play_services_controller.h"
#include "game/services/show_lb_handler.h"
#include "platform/game_services.h"
#include "platform/service_slots.h"
#include "support/fake_game_services.h"

using game::PlayServicesController;

namespace {

// Each test gets a fresh engine and fake client, because gtest builds a new fixture object per
// test. Tests script the fake before calling Start(), since the controller signs in while Start()
// runs its frames.
class PlayServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gs = std::make_shared<platform::FakeGameServices>();
    platform::InstallGameServices(e, gs);
  }
  // The first scene's controller; its start runs the automatic sign-in check.
  PlayServicesController* Start() {
    // The ids and the level list are filled in after AddComponent but before any frame runs, so
    // the controller's start already sees them; the leaderboard and achievement checks below
    // depend on that order.
    auto* c = e.CreateObject("PlayServicesController")->AddComponent<PlayServicesController>();
    c->LeaderBoardId = "LB0000000000000000";
    for (int i = 0; i < 10; ++i) c->AchievementIdSettings[size_t(i)] = "ACH" + std::to_string(i + 1);
    // List position decides the achievement: level 5 sits at index 2 and so belongs to ACH3. Level
    // 3 appears at indices 1 and 3 on purpose, to test which of ACH2 and ACH4 wins.
    c->UnlockAchievementsInLvls = {1, 3, 5, 3};
    Frames(2);
    return c;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.Frame(1.0 / 60);
  }
  engine::Engine e;
  std::shared_ptr<platform::FakeGameServices> gs;
};

}  // namespace

TEST_F(PlayServicesTest, StartInitialisesAndTheFirstCheckSignsInInteractively) {
  auto* c = Start();
  EXPECT_TRUE(gs->initialized);
  EXPECT_TRUE(gs->config.debugLog);
  EXPECT_EQ(gs->defaultLeaderboard, "LB0000000000000000");
  EXPECT_EQ(c->AchievementIds[9], "ACH10");
  ASSERT_EQ(gs->described.size(), 10u);
  // Index 1 of the level list holds 3, hence this title. Index 4 lies past the four listed levels,
  // so that title falls back to the achievement's own number, 4 + 1.
  EXPECT_EQ(gs->described[1].title, "Complete level 3");
  EXPECT_EQ(gs->described[4].title, "Achievement 5");  // no level listed for it
  // Each recorded bool is the silent flag of one sign-in call: false means interactive, true means
  // silent.
  EXPECT_EQ(gs->authCalls, std::vector<bool>{false});
  EXPECT_EQ(e.store().GetString("IsGoogleAuthenticate"), "true");
  c->CheckAutoSignIn();  // once per process
  Frames(1);
  EXPECT_EQ(gs->authCalls.size(), 1u);
}

TEST_F(PlayServicesTest, AfterOneSuccessLaterStartsSignInSilently) {
  // Stored before Start(), because the start check reads the flag to choose between silent and
  // interactive.
  e.store().SetString("IsGoogleAuthenticate", "true");
  Start();
  EXPECT_EQ(gs->authCalls, std::vector<bool>{true});
}

TEST_F(PlayServicesTest, AFailedSignInLeavesTheFlagAndTheNextStartTriesInteractivelyAgain) {
  gs->signInSucceeds = false;
  auto* first = Start();
  // The default argument lets a key that was never written pass the same way as a stored "false".
  EXPECT_EQ(e.store().GetString("IsGoogleAuthenticate", "false"), "false");
  EXPECT_EQ(gs->authCalls, std::vector<bool>{false});
  // The next start of the game: a new controller on the same store, the platform still signed out.
  e.Destroy(first->gameObject());
  Frames(1);
  gs->signInSucceeds = true;
  Start();
  // The same fake serves both controllers, so its call list accumulates: one entry per start.
  EXPECT_EQ(gs->authCalls, (std::vector<bool>{false, false})) << "interactive again, not silent";
  EXPECT_EQ(e.store().GetString("IsGoogleAuthenticate", "false"), "true");
}

TEST_F(PlayServicesTest, LevelsUnlockTheAchievementOfTheirFirstPosition) {
  auto* c = Start();
  engine::LogCapture log;
  // Levels 2 and 15 are not in the list and report nothing, so five calls give three reports:
  // level 1 once and level 3 twice.
  for (int level : {1, 2, 3, 3, 15}) c->Check_UnlockAchievement(level);
  Frames(1);
  ASSERT_EQ(gs->progress.size(), 3u);
  EXPECT_EQ(gs->progress[0].id, "ACH1");
  EXPECT_EQ(gs->progress[1].id, "ACH2");  // level 3 is listed at positions 1 and 3
  EXPECT_EQ(gs->progress[2].id, "ACH2");  // completing it again reports again
  EXPECT_EQ(gs->progress[0].percent, 100.0);
  EXPECT_EQ(log.Count("Achievement unlockedTrue"), 3);
}

TEST_F(PlayServicesTest, NothingIsReportedOrQueuedWhileSignedOut) {
  gs->signInSucceeds = false;
  auto* c = Start();
  c->Check_UnlockAchievement(1);
  c->SubmitScoreToLB(500);
  gs->signInSucceeds = true;
  // Signing in after the refused calls would flush any queue in the next frame; the empty lists
  // show that both calls were dropped.
  c->SignIn();
  Frames(1);
  EXPECT_TRUE(gs->progress.empty());
  EXPECT_TRUE(gs->scores.empty());
  // Repeats the earlier score unchanged, so only the sign-in state explains why it now arrives.
  c->SubmitScoreToLB(500);
  Frames(1);
  ASSERT_EQ(gs->scores.size(), 1u);
  EXPECT_EQ(gs->scores[0].score, 500);
  EXPECT_EQ(gs->scores[0].leaderboard, "LB0000000000000000");
}

TEST_F(PlayServicesTest, ScreensWhileSignedOutStartSignInInstead) {
  gs->signInSucceeds = false;
  auto* c = Start();
  engine::LogCapture log;
  c->ShowLeaderBoards();
  c->ShowAchievements();
  Frames(1);
  EXPECT_EQ(gs->leaderboardShown, 0);
  EXPECT_EQ(gs->achievementsShown, 0);
  // One call comes from the start check and one from each refused screen.
  EXPECT_EQ(gs->authCalls, (std::vector<bool>{false, false, false}));
  EXPECT_TRUE(log.Contains("Cannot show leaderboard: not authenticated"));
  EXPECT_TRUE(log.Contains("Cannot show Achievements, not logged in"));
  // Flips the fake's state directly, without another sign-in call, so the next request can open
  // the leaderboard at once.
  gs->authenticated = true;
  c->ShowLeaderBoards();
  EXPECT_EQ(gs->leaderboardShown, 1);
}

TEST_F(PlayServicesTest, TheLeaderboardButtonLogsItsClick) {
  Start();
  auto* btnObj = e.CreateObject("LBBtn");
  auto* btn = btnObj->AddComponent<engine::Button>();
  btnObj->AddComponent<game::ShowLBHandler>();
  // The handler gets a frame to start before the button is pressed.
  Frames(1);
  engine::LogCapture log;
  btn->Press();
  EXPECT_EQ(btn->handler, "ShowLBHandler.BuyClicked");
  EXPECT_TRUE(log.Contains("--- Show Leaderboards click"));
}

// The orchestrator's level-complete report reaches the achievements and the leaderboard.
TEST_F(PlayServicesTest, LevelCompleteReportUnlocksAndSubmitsAboveZeroOnly) {
  Start();
  auto* ad = e.CreateObject("AdManager")->AddComponent<game::AdManager>();
  ad->IsMenuLoaded = true;
  Frames(1);
  // The two reports split the effects: level 3 with score 0 can only unlock, while level 4 is in
  // no list position and can only submit its 1250.
  ad->RunActions(game::PageType::LC, 3, 0);
  ad->RunActions(game::PageType::LC, 4, 1250);
  Frames(1);
  ASSERT_EQ(gs->progress.size(), 1u);
  EXPECT_EQ(gs->progress[0].id, "ACH2");
  ASSERT_EQ(gs->scores.size(), 1u);  // a score of 0 is not submitted
  EXPECT_EQ(gs->scores[0].score, 1250);
  ad->ShowLeaderBoards();
  EXPECT_EQ(gs->leaderboardShown, 1);
}
