/*
 * Plays a scripted run through the front end, from a fresh store to owning and selecting a second
 * truck. The script is read from the test data, parsed, and given to a runner that drives the
 * headless loop. A small scene that finishes after one second takes the place of real driving, so
 * the test covers the menus and the rewards between levels.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/game_app.h"
#include "app/script_runner.h"
#include "engine/engine.h"
#include "game/core/game_enums.h"
#include "game/menus/level_selection.h"
#include "scenes/scenes.h"

namespace {

// A file that cannot be opened gives an empty string, not an error.
std::string ReadScript(const std::string& name) {
  std::ifstream f(std::string(TRUCK_TEST_DATA) + "/scripts/" + name);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The front end from a fresh store, with a play scene that finishes its level one second in.
TEST(JourneyScript, FreshStoreToTheSecondTruck) {
  // The selected truck and level are statics that outlive a test, so they are set back before the
  // engine is built.
  game::GameEnums::ResetProcessState();
  game::LevelSelection::levelToLoad = 0;
  engine::Engine e;
  scenes::RegisterGameScenes(e);
  // Stand-in play scene: one second of "driving", then the finish.
  struct Finish : engine::Component {
    void Start() override {
      Invoke([this] { engine().LoadScene("0_LevelComplete"); }, 1.0);
    }
  };
  // Registered after the game's scenes, under the play scene's own name, so that the menus load
  // this one.
  e.RegisterScene(scenes::kPlaySceneName, scenes::kPlayScene,
                    [](engine::Engine& en) { en.CreateObject("Finish")->AddComponent<Finish>(); });
  e.LoadScene("0_MenuScene");
  e.ApplyPendingLoad();

  auto script = app::ParseScript(ReadScript("journey_second_truck.txt"));
  // Checked before the script is moved into the runner; on a parse error the first one is shown
  // with its line.
  ASSERT_TRUE(script.ok()) << script.errors[0].line << ": " << script.errors[0].message;
  std::ostringstream out, err;
  app::ScriptRunner runner(e, std::move(script), "journey_second_truck.txt", out, err);
  app::HeadlessRun run;
  // A script that gets stuck ends here instead of running on.
  run.maxSeconds = 120;
  run.driver = &runner;
  EXPECT_EQ(app::RunHeadless(e, run, out), 0) << err.str() << out.str();
  // Trucks are numbered from 0, so 1 is the second.
  EXPECT_EQ(game::GameEnums::currentVehicleNum, 1);
}

}  // namespace
