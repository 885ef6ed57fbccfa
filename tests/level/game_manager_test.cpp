// The play scene's controller: set-up per level and truck, engine hooks, HUD buttons, rain, continue.
#include <gtest/gtest.h>

#include "engine/animator.h"
#include "engine/application.h"
#include "game/level/trailer_trigger.h"
#include "game/level/truck_body.h"
#include "game/road/player_manager.h"
#include "play_fixture.h"

using leveltest::PlayScene;

// Opens the play scene for chosen levels and trucks and checks what its manager sets up and how
// its hooks and buttons change the scene. PlayScene does the loading and hands out the manager,
// the level and the drive controller; buttons are pressed by handler name, and time passes only
// when a test steps it. Choices of level and truck live in process-wide state, so they have to be
// in place before the scene's first frame. Each scene is closed before the next one opens, which
// lets a test see what carries over between them.
TEST(GameManagerSetUp, ThemeAndLevelObjectFollowTheLevelNumber) {
  struct Case {
    int level;
    bool forest, snow, desert;
  };
  // Level 11 expects none of the three themes to be active.
  for (Case c : {Case{1, true, false, false}, Case{3, false, true, false}, Case{7, false, false, true},
                 Case{11, false, false, false}}) {
    PlayScene s(c.level);
    auto* gm = s.gm();
    EXPECT_EQ(gm->levelNum, c.level);
    EXPECT_EQ(gm->forestTheme->activeSelf(), c.forest) << "level " << c.level;
    EXPECT_EQ(gm->snowTheme->activeSelf(), c.snow) << "level " << c.level;
    EXPECT_EQ(gm->desertTheme->activeSelf(), c.desert) << "level " << c.level;
    // Levels count from 1 and myLevels from 0: level 3 switches on index 2 and leaves the other 14
    // off.
    for (int i = 0; i < 15; ++i) EXPECT_EQ(gm->myLevels[i]->activeSelf(), i == c.level - 1) << "level " << c.level;
    EXPECT_EQ(s.lm(), gm->myLevels[c.level - 1]->GetComponent<game::LevelManager>());
    // Truck and trailer stand on the level's spawn points.
    EXPECT_LT(glm::length(gm->myTruck->position() - s.lm()->truckSpawnPos->position()), 0.3f);
    EXPECT_LT(glm::length(gm->myTrailer->position() - s.lm()->trailerSpawnPos->position()), 0.01f);
  }
}

TEST(GameManagerSetUp, TruckComesFromTheGarageChoiceOrFromTruckNumWhenTesting) {
  {
    PlayScene s(2);  // never chosen since the process started
    EXPECT_EQ(s.gm()->myTruck->name, "PlayerTruck2");
    EXPECT_EQ(s.gm()->myTruckController, s.gm()->myTruck->GetComponent<kit::DriveController>());
  }
  {
    // The second argument is a truck index counted from 0, so 6 spawns PlayerTruck7; with no
    // choice made, the scene above spawns PlayerTruck2, index 1.
    PlayScene s(2, 6);
    EXPECT_EQ(s.gm()->myTruck->name, "PlayerTruck7");
  }
  // isTesting is a scene setting: a builder that sets it spawns truckNum, the level still from
  // levelToLoad.
  engine::Engine e;
  // Has to come before levelToLoad is set, so that the reset can't undo the choice.
  game::GameEnums::ResetProcessState();
  game::LevelSelection::levelToLoad = 4;
  scenes::RegisterGameScenes(e);
  e.LoadScene(scenes::kPlaySceneName);
  // Puts the scene in place without running a frame, so the manager exists and its settings can
  // still be changed; the truck is spawned in the first Frame below, and a change after that would
  // come too late.
  e.ApplyPendingLoad();
  auto* gm = game::GameManager::instance;
  gm->isTesting = true;
  gm->truckNum = 9;
  e.Frame(1.0 / 60);
  EXPECT_EQ(gm->myTruck->name, "PlayerTruck10");
  EXPECT_EQ(gm->levelNum, 4);
}

TEST(GameManagerSetUp, ReportsInGameAndShowsHelpOnlyUntilItIsDismissed) {
  engine::LogCapture log;
  PlayScene s(1);
  // No orchestrator in a play scene opened on its own: nothing to report to, nothing breaks.
  EXPECT_TRUE(s.gm()->helpObj->activeSelf());
  ASSERT_TRUE(s.Press("GameManager.Help_ContinueBtnClicked"));
  EXPECT_FALSE(s.gm()->helpObj->activeSelf());
  // Dismissing the help is also recorded in process-wide state, beyond this scene's own object.
  EXPECT_EQ(game::GameEnums::Help(), 1);
}

TEST(GameManagerHooks, EngineStartShowsTheDrivingHudAndStartsTheCountdown) {
  PlayScene s(1);
  auto* gm = s.gm();
  EXPECT_FALSE(gm->ControlsObj->activeSelf());
  EXPECT_TRUE(gm->startEngineHelpTxt->activeSelf());
  // Taken before the press because the check below is for exactly one more vibration, whatever the
  // count was.
  int vibrations = s.e.app().vibrations();
  ASSERT_TRUE(s.Press("DashboardButton.OnClicked", "Start"));
  EXPECT_TRUE(gm->AutoAccelBtn->activeSelf());
  EXPECT_TRUE(gm->footerObj->activeSelf());
  EXPECT_TRUE(gm->ControlsObj->activeSelf());
  EXPECT_TRUE(gm->RemainingtimeObj->activeSelf());
  EXPECT_TRUE(gm->allHelpObj->activeSelf());
  EXPECT_FALSE(gm->startEngineHelpTxt->activeSelf());
  EXPECT_TRUE(s.lm()->startTimer);
  EXPECT_EQ(s.e.app().vibrations(), vibrations + 1);
  EXPECT_FALSE(s.e.tweens().IsTweening(gm->startEngineBtn));
  // The HUD and the countdown react to the press itself, while the engine counts as running only
  // after a start-up time, so it is checked 1.2 s later.
  s.Seconds(1.2);
  EXPECT_TRUE(s.dc()->engineRunning);
  // The stop hook hides the cruise button and footer; the countdown goes on.
  s.dc()->StopEngine();
  EXPECT_FALSE(gm->AutoAccelBtn->activeSelf());
  EXPECT_FALSE(gm->footerObj->activeSelf());
  EXPECT_EQ(s.dc()->throttleInput, 0);
  float t = s.lm()->levelTime;
  s.Seconds(1);
  EXPECT_LT(s.lm()->levelTime, t - 0.9f);
}

TEST(GameManagerHud, MirrorWipersAndOrbitHint) {
  PlayScene s(1);
  auto* gm = s.gm();
  auto* pm = gm->myTruck->GetComponent<game::PlayerManager>();
  s.Frames(1);
  EXPECT_FALSE(pm->mirror->activeSelf()) << "mirrors start off";
  ASSERT_TRUE(s.Press("GameManager.MirrorBtnClicked"));
  EXPECT_TRUE(gm->mirrorImageobj->activeSelf());
  EXPECT_TRUE(pm->mirror->activeSelf());
  // The mirror's first child is checked when switched on and its second when switched off, so both
  // cameras have to follow the button.
  EXPECT_TRUE(pm->mirror->GetChild(0)->GetComponent<engine::Camera>()->enabled());
  ASSERT_TRUE(s.Press("GameManager.MirrorBtnClicked"));
  EXPECT_FALSE(gm->mirrorImageobj->activeSelf());
  EXPECT_FALSE(pm->mirror->GetChild(1)->GetComponent<engine::Camera>()->enabled());

  auto* anim = gm->wipersObj->GetComponent<engine::Animator>();
  ASSERT_TRUE(s.Press("GameManager.WipersBtnClicked"));
  EXPECT_TRUE(gm->wipersActivated);
  EXPECT_TRUE(anim->enabled());
  ASSERT_TRUE(s.Press("GameManager.WipersBtnClicked"));
  EXPECT_FALSE(gm->wipersActivated);
  EXPECT_FALSE(anim->enabled());

  // The hint fades in on real time, even with the game stopped, then out again; it stays active.
  ASSERT_TRUE(s.Press("GameManager.OrbitDegreesImageActive"));
  // Stops game time but not the stepping: the fade-in runs on real time and completes, while the 2
  // s delay before the fade-out doesn't advance.
  s.e.time().timeScale = 0;
  s.Seconds(1.6);
  EXPECT_NEAR(gm->OrbitcameraImg->alpha(), 1, 0.01);
  s.e.time().timeScale = 1;
  s.Seconds(2.0);  // the fade-out starts 2 s of game time after the press
  EXPECT_LT(gm->OrbitcameraImg->alpha(), 1);
  // Game time since the press is now 2.0 + 1.1 = 3.1 s, enough for the 2 s delay and the whole
  // fade-out.
  s.Seconds(1.1);
  EXPECT_NEAR(gm->OrbitcameraImg->alpha(), 0, 0.01);
  EXPECT_TRUE(gm->OrbitcameraImg->gameObject()->activeSelf());
}

// Switching the rain off stops only the effect: the cloudy sky and rain fog stay, so turning it
// off is no way back to the dry look.
TEST(GameManagerRain, RainOnTintsTheWorldAndRainOffKeepsTheRainySky) {
  PlayScene s(3);
  auto* gm = s.gm();
  auto& rs = s.e.renderSettings();
  EXPECT_FALSE(gm->rainEffect->activeSelf());
  gm->RainEffectOn();
  gm->RainEffectOn();  // a second rain zone repeats it without harm
  EXPECT_TRUE(gm->rainEffect->activeSelf());
  EXPECT_EQ(rs.skybox, gm->cloudy_skybox);
  EXPECT_EQ(rs.fogColor, gm->raining_FogColor);
  EXPECT_EQ(rs.ambientLight, gm->raining_LightCOlor);
  EXPECT_EQ(gm->bgTreesMat->color, gm->bgtreesMat_color);
  gm->RainEffectOff();
  EXPECT_FALSE(gm->rainEffect->activeSelf());
  EXPECT_EQ(rs.skybox, gm->cloudy_skybox);
  EXPECT_EQ(rs.fogColor, gm->raining_FogColor);
}

TEST(GameManagerRain, EachLevelStartsWithDryTrees) {
  engine::Color dry;
  {
    PlayScene s(3);
    // Read before the rain tints the material; the inner scope then closes this scene, so the
    // second one shows whether the tint outlives it.
    dry = s.gm()->bgTreesMat->color;
    s.gm()->RainEffectOn();
  }
  PlayScene s(3);
  EXPECT_EQ(s.gm()->bgTreesMat->color, dry);
}

TEST(GameManagerContinue, VideoSuccessFreesTheTruckWithSixtySeconds) {
  PlayScene s(1);
  auto* gm = s.gm();
  gm->prelFObj->SetActive(true);
  // Sets up a run that is out of time, with the truck held as on the fail page.
  s.lm()->levelTime = -0.5f;
  game::SetTruckKinematic(gm->myTruck, true);
  gm->WatchVideoToContinueSuccessEvent();
  EXPECT_FALSE(gm->prelFObj->activeSelf());
  EXPECT_FALSE(s.TruckFrozen());
  // The clock is set to 60 and not topped up by it; adding would give 59.5.
  EXPECT_FLOAT_EQ(s.lm()->levelTime, 60);
  // The truck is free but its engine is off, so the player has to start it again.
  EXPECT_FALSE(s.dc()->engineRunning);
}
