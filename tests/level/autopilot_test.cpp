// The autopilot drives levels to their finish within the time limit with the trailer coupled, for the
// default truck and the slowest one. The default suite drives a short level and a map-switch level;
// TRUCK_ALL_LEVELS=1 drives all 15 with both trucks through the truckgame binary.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/autopilot.h"
#include "app/frame_driver.h"
#include "app/options.h"
#include "play_fixture.h"
#include "scenes/play/play_parts.h"

namespace {

struct Run {
  int level;
  int truck;
};

class AutopilotLevel : public ::testing::TestWithParam<Run> {};

TEST_P(AutopilotLevel, ReachesTheFinishInTimeWithTheTrailer) {
  auto [level, truck] = GetParam();
  engine::Engine e;
  game::GameEnums::ResetProcessState();
  scenes::RegisterGameScenes(e);
  engine::LogCapture log;
  app::AutopilotResult r;
  EXPECT_EQ(app::RunAutopilotLevel(e, level, truck, &r), 0) << r.failure;
  EXPECT_TRUE(r.finished);
  EXPECT_TRUE(r.trailerCoupled);
  EXPECT_TRUE(r.levelComplete);
  EXPECT_LT(r.finishTime, r.timeLimit);
  EXPECT_EQ(r.truck, truck);
  for (const char* event : {"autopilot: engine running", "autopilot: trailer coupled", "autopilot: restart engine",
                            "autopilot: finish reached"})
    EXPECT_TRUE(log.Contains(event)) << event;
  std::printf("level %d truck %d: finish at %.1f s of %.1f s\n", level, truck, r.finishTime, r.timeLimit);
}

const int kSlowest = scenes::play::SlowestTruck();

INSTANTIATE_TEST_SUITE_P(Suite, AutopilotLevel,
                         ::testing::Values(Run{1, 1}, Run{1, kSlowest}, Run{4, 1}),
                         [](const auto& info) {
                           return "Level" + std::to_string(info.param.level) + "Truck" + std::to_string(info.param.truck);
                         });

// --autopilot --level 1 --levels 2: the second level opens once the first is complete.
TEST(AutopilotSeries, PlaysTheLevelsInARowFromTheFirstOneNamed) {
  engine::Engine e;
  game::GameEnums::ResetProcessState();
  scenes::RegisterGameScenes(e);
  engine::LogCapture log;
  app::AppOptions o;
  o.level = 1;
  o.levels = 2;
  o.truck = 1;
  auto driver = app::RunAutopilot(e, o);
  ASSERT_NE(driver, nullptr);
  e.SetInputHook([&] { driver->Step(); });
  for (int i = 0; i < 60 * 900 && !driver->Done(); ++i) e.Frame(1.0 / 60);
  e.SetInputHook(nullptr);
  EXPECT_EQ(driver->ExitStatus(), 0) << driver->Summary();
  EXPECT_TRUE(log.Contains("autopilot: level 1 truck 1: complete"));
  EXPECT_TRUE(log.Contains("autopilot: level 2 truck 1: complete"));
  EXPECT_EQ(driver->Summary(), "autopilot: levels 1 to 2: 2 of 2 complete");
}

TEST(AutopilotAllLevels, EveryLevelWithTheDefaultAndTheSlowestTruck) {
  if (!std::getenv("TRUCK_ALL_LEVELS")) GTEST_SKIP() << "set TRUCK_ALL_LEVELS=1 to drive all 15 levels";
  for (int level = 1; level <= 15; ++level)
    for (int truck : {1, kSlowest}) {
      std::string store = ::testing::TempDir() + "autopilot_" + std::to_string(level) + "_" + std::to_string(truck) + ".db";
      std::remove(store.c_str());
      std::string cmd = std::string(TRUCKGAME_BIN) + " --headless --autopilot --level " + std::to_string(level) +
                        " --truck " + std::to_string(truck) + " --store " + store + " 2>&1";
      FILE* p = popen(cmd.c_str(), "r");
      ASSERT_NE(p, nullptr);
      std::string out, line;
      char buf[512];
      while (fgets(buf, sizeof buf, p)) {
        out += buf;
        if (std::string(buf).find(": complete, finish at") != std::string::npos ||
            std::string(buf).find(": failed:") != std::string::npos)
          line = buf;
      }
      int status = pclose(p);
      EXPECT_EQ(status, 0) << line;
      EXPECT_NE(line.find("trailer coupled"), std::string::npos) << line;
      std::printf("%s", line.c_str());
    }
}

}  // namespace
