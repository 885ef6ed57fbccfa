// The whole journey as a user runs it: `truckgame --headless --autopilot` from a fresh store.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "engine/engine.h"
#include "scenes/scenes.h"

namespace {

// Asks a throwaway engine whether the play scene is registered, so a build without it skips the
// journey instead of failing.
bool PlaySceneExists() {
  engine::Engine e;
  scenes::RegisterGameScenes(e);
  return e.HasScene(scenes::kPlaySceneName);
}

TEST(JourneyProgram, FreshStoreOneLevelThroughEveryScene) {
  if (!PlaySceneExists()) GTEST_SKIP() << "no play scene in this build";
  // The in-memory store starts empty and leaves no save behind. Errors are merged into the output
  // so that a failure message shows them.
  std::string cmd = std::string(TRUCKGAME_BIN) + " --headless --store :memory: --offline --autopilot 2>&1";
  std::string out;
  std::FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  char buf[4096];
  // The output is read to its end before waiting for the program, which could otherwise block on a
  // full pipe.
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  int st = pclose(p);
  // The exit code has meaning only if the program ended by itself and was not killed by a signal.
  ASSERT_TRUE(WIFEXITED(st));
  EXPECT_EQ(WEXITSTATUS(st), 0) << out;
  // One line per scene, in the order a player meets them.
  size_t at = 0;
  for (const char* scene : {"0_MenuScene", "0_LevelSelection", "0_Upgrade", scenes::kPlaySceneName, "0_LevelComplete",
                            "0_LevelSelection"}) {
    // The search goes on from the last match, which enforces the order and makes the second
    // 0_LevelSelection one that follows the completed level.
    at = out.find(std::string("journey: ") + scene + " at ", at);
    ASSERT_NE(at, std::string::npos) << scene << "\n" << out;
  }
  EXPECT_NE(out.find("journey: level 1 complete, credited 1500 coins"), std::string::npos) << out;
  EXPECT_NE(out.find("Journey done: 1 of 1 levels completed"), std::string::npos) << out;
  EXPECT_NE(out.find("levels open 2"), std::string::npos) << out;
}

}  // namespace
