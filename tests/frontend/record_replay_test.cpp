// A session driven with the keyboard in a window, recorded, then replayed headless: the truck ends
// where it ended in the window, and the handbrake and its key are held on the same frames.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/demo_scene.h"
#include "app/game_app.h"
#include "app/input_recorder.h"
#include "app/script_parser.h"
#include "app/script_runner.h"
#include "engine/engine.h"
#include "frontend/desktop.h"
#include "picture.h"
#include "support/required_tool.h"

namespace {

void Push(SDL_Keycode k, bool down) {
  SDL_Event ev{};
  ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  ev.key.keysym.sym = k;
  ev.key.keysym.scancode = SDL_GetScancodeFromKey(k);
  SDL_PushEvent(&ev);
}

engine::Vec3 TruckAt(engine::Engine& e) { return e.FindObject("Truck")->position(); }

// Frame by frame, as the game's steps see it: handbrake on, Space held.
std::string Held(engine::Engine& e) {
  return std::string(e.controls().handbrake ? "h" : ".") + (e.input().GetKey(engine::Key::Space) ? "s" : ".");
}

TEST(RecordReplayTest, RecordedKeyboardDriveReplaysToTheSamePlace) {
  TRUCK_REQUIRE(frontend::DisplayAvailable(), testsupport::kDisplay);
  std::string path = frontend_test::ArtifactDir() + "/recorded-drive.script";
  engine::Vec3 played, start;
  std::vector<std::string> heldInWindow, heldInReplay;
  {
    engine::Engine e;
    app::RegisterDemoScene(e);
    e.LoadScene(app::kDemoSceneName);
    e.ApplyPendingLoad();
    start = TruckAt(e);
    app::InputRecorder recorder(e, path);
    ASSERT_TRUE(recorder.ok());
    frontend::DesktopOptions o;
    o.width = 480;
    o.height = 270;
    o.sound = false;
    o.fixedFrameTime = 1.0 / 60;
    o.drivingScenes = {app::kDemoSceneName};  // its arrows and Space drive, as the game's do
    o.maxSeconds = 3;
    o.controlsPath = frontend_test::ArtifactDir() + "/controls-unused.json";
    o.perFrame = [&] {
      // Keys pressed and released as a player would; the window reads them on the next frame.
      switch (e.time().frameCount) {
        case 10: Push(SDLK_UP, true); break;
        case 60: Push(SDLK_d, true); break;
        case 100: Push(SDLK_d, false); break;
        case 120: Push(SDLK_SPACE, true); break;  // the handbrake held while the throttle stays on
        case 150: Push(SDLK_SPACE, false); break;
        case 160: Push(SDLK_UP, false); Push(SDLK_DOWN, true); break;
        case 170: Push(SDLK_DOWN, false); break;
        default: break;
      }
      recorder.Sample();
      heldInWindow.push_back(Held(e));
    };
    ASSERT_EQ(frontend::RunDesktop(e, o), 0);
    recorder.Finish();
    played = TruckAt(e);
  }
  EXPECT_GT(glm::length(played - start), 5.0f) << "the keys drove the truck";

  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("drive"), std::string::npos);
  EXPECT_NE(text.str().find("hold Space"), std::string::npos);
  EXPECT_NE(text.str().find("release Space"), std::string::npos);
  app::Script script = app::ParseScript(text.str());
  ASSERT_TRUE(script.ok());
  engine::Engine e;
  app::RegisterDemoScene(e);
  e.LoadScene(app::kDemoSceneName);
  e.ApplyPendingLoad();
  std::ostringstream out, err;
  app::ScriptRunner runner(e, std::move(script), "recorded-drive.script", out, err);
  app::HeadlessRun run;
  run.driver = &runner;
  run.maxSeconds = 10;
  run.afterStep = [&] { heldInReplay.push_back(Held(e)); };
  EXPECT_EQ(app::RunHeadless(e, run, out), 0) << err.str();
  EXPECT_LT(glm::length(TruckAt(e) - played), 0.05f);
  EXPECT_EQ(heldInReplay, heldInWindow);
  EXPECT_GE(std::count(heldInWindow.begin(), heldInWindow.end(), "hs"), 29) << "held for half a second";
}

}  // namespace
