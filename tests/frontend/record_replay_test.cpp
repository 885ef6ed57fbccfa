// A session driven with the keyboard in a window, recorded, then replayed headless: the truck ends
// where it ended in the window.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <fstream>
#include <sstream>

#include "app/demo_scene.h"
#include "app/game_app.h"
#include "app/input_recorder.h"
#include "app/script_parser.h"
#include "app/script_runner.h"
#include "engine/engine.h"
#include "frontend/desktop.h"
#include "picture.h"

namespace {

void Push(SDL_Keycode k, bool down) {
  SDL_Event ev{};
  ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  ev.key.keysym.sym = k;
  ev.key.keysym.scancode = SDL_GetScancodeFromKey(k);
  SDL_PushEvent(&ev);
}

engine::Vec3 TruckAt(engine::Engine& e) { return e.FindObject("Truck")->position(); }

TEST(RecordReplayTest, RecordedKeyboardDriveReplaysToTheSamePlace) {
  if (!frontend::DisplayAvailable()) GTEST_SKIP() << "no display (run under xvfb-run)";
  std::string path = frontend_test::ArtifactDir() + "/recorded-drive.script";
  engine::Vec3 played, start;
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
    o.maxSeconds = 3;
    o.controlsPath = frontend_test::ArtifactDir() + "/controls-unused.json";
    o.perFrame = [&] {
      // Keys pressed and released as a player would; the window reads them on the next frame.
      switch (e.time().frameCount) {
        case 10: Push(SDLK_UP, true); break;
        case 60: Push(SDLK_d, true); break;
        case 100: Push(SDLK_d, false); break;
        case 140: Push(SDLK_UP, false); Push(SDLK_DOWN, true); break;
        case 170: Push(SDLK_DOWN, false); break;
        default: break;
      }
      recorder.Sample();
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
  EXPECT_EQ(app::RunHeadless(e, run, out), 0) << err.str();
  EXPECT_LT(glm::length(TruckAt(e) - played), 0.05f);
}

}  // namespace
