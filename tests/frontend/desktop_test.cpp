// The desktop window's own events: losing the focus is the app's pause, getting it back its resume.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "frontend/desktop.h"
#include "game/core/game_enums.h"
#include "game/level/game_manager.h"
#include "game/menus/level_selection.h"
#include "scenes/scenes.h"

namespace {

void PushWindowEvent(Uint8 what) {
  SDL_Event ev{};
  ev.type = SDL_WINDOWEVENT;
  ev.window.event = what;
  SDL_PushEvent(&ev);
}

TEST(DesktopWindow, LosingTheFocusPausesTheLevelAndGettingItBackResumesTheApp) {
  if (!frontend::DisplayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
  engine::Engine e;
  engine::LogCapture log;
  // This state and levelToLoad belong to the process, not to the engine, so both are set before
  // the scene loads to keep earlier tests from leaking in.
  game::GameEnums::ResetProcessState();
  game::LevelSelection::levelToLoad = 1;
  scenes::RegisterGameScenes(e);
  e.LoadScene(scenes::kPlaySceneName);
  e.ApplyPendingLoad();
  frontend::DesktopOptions o;
  o.width = 320;
  o.height = 180;
  o.sound = false;
  o.vsync = false;
  o.fixedFrameTime = 1.0 / 60;
  o.maxSeconds = 0;  // the game's time stops on the page: the run ends by frame count
  bool pausedAfterLoss = false, pageAfterLoss = false, resumed = false, pageKept = false;
  // Starts at -1 so that a frame 150 never reached cannot pass for a time scale of 0.
  double scaleWhileAway = -1;
  // The states to check exist only at certain moments of the run, so the callback copies them into
  // locals that are compared once the window is closed.
  o.perFrame = [&] {
    auto* gm = game::GameManager::instance;
    switch (e.time().frameCount) {
      case 10: PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST); break;
      // Read two frames after the push, since a queued event takes effect only when the loop polls
      // it.
      case 12:
        pausedAfterLoss = e.applicationPaused();
        pageAfterLoss = gm && gm->pausePage->activeInHierarchy();
        break;
      // At 1/60 s a frame, 138 frames after the loss is 2.3 s, just past the 2 s after which the
      // level's time stops.
      case 150: scaleWhileAway = e.time().timeScale; break;
      case 152: PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED); break;
      case 154:
        resumed = !e.applicationPaused();
        pageKept = gm && gm->pausePage->activeInHierarchy();
        // With no time limit set, this call is what ends the run.
        e.app().Quit();
        break;
      default: break;
    }
  };
  ASSERT_EQ(frontend::RunDesktop(e, o), 0);
  EXPECT_TRUE(pausedAfterLoss);
  EXPECT_TRUE(pageAfterLoss) << "the level shows its pause page";
  EXPECT_EQ(scaleWhileAway, 0) << "and its time stops 2 s later, as the pause button's";
  EXPECT_TRUE(resumed);
  EXPECT_TRUE(pageKept) << "coming back waits for the player's resume";
}

}  // namespace
