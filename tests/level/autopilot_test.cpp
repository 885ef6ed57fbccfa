// The autopilot drives levels to their finish within the time limit with the trailer coupled, for the
// default truck and the slowest one. The default suite drives a short level and a map-switch level;
// TRUCK_ALL_LEVELS=1 drives all 15 with both trucks through the truckgame binary.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/autopilot.h"
#include "app/frame_driver.h"
#include "app/options.h"
#include "play_fixture.h"
#include "scenes/levels/level_data.h"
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

namespace {

// Fuel use per metre as the autopilot drives level 1 (coupling, the pump, the finish; the engine's own
// idling counted in), read off the drive controller frame by frame, with the truck's fill and tank.
struct FuelUse {
  double perMetre = 0;
  float depot = 0, tank = 0;
};

FuelUse MeasureFuel() {
  engine::Engine e;
  game::GameEnums::ResetProcessState();
  scenes::RegisterGameScenes(e);
  app::Autopilot pilot(e, 1, 1);
  e.SetInputHook([&] { pilot.Step(); });
  FuelUse use;
  double used = 0, metres = 0;
  float lastFuel = -1;
  engine::Vec3 lastAt(0);
  for (int i = 0; i < 60 * 300 && !pilot.Done(); ++i) {
    e.Frame(1.0 / 60);
    auto* gm = game::GameManager::instance;
    if (!gm || !gm->myTruckController) continue;
    float fuel = gm->myTruckController->fuelTank;
    if (lastFuel < 0) use.depot = fuel, use.tank = gm->myTruckController->fuelTankCapacity;
    engine::Vec3 at = gm->myTruck->position();
    if (lastFuel >= 0 && fuel < lastFuel) used += lastFuel - fuel;
    if (lastFuel >= 0 && glm::length(at - lastAt) < 1) metres += glm::length(at - lastAt);
    lastFuel = fuel;
    lastAt = at;
  }
  e.SetInputHook(nullptr);
  EXPECT_TRUE(pilot.result().levelComplete) << pilot.Summary();
  use.perMetre = metres > 0 ? used / metres : 0;
  return use;
}

// The fuel matters: the depot's fill runs dry before the finish of the long levels when their pumps are
// passed by, while it reaches the first pump of every level (or the finish of a level without one)
// and a full tank reaches the next pump or the finish, each with a fifth to spare.
TEST(FuelRange, TheDepotFillRunsDryOnTheLongLevelsAndEveryPumpIsWithinReach) {
  const FuelUse use = MeasureFuel();
  const double perMetre = use.perMetre;
  ASSERT_GT(perMetre, 0);
  const float depot = use.depot, full = use.tank;
  std::vector<int> runDry;
  for (int level = 1; level <= scenes::kLevelCount; ++level) {
    SCOPED_TRACE(level);
    const auto& l = scenes::Level(level);
    // Pumps and the finish as metres along the whole drive (the second map follows the first).
    const float map1 = scenes::BuildRoute(l.map1, scenes::MapOrigin(1)).length();
    const float map2 = l.map2.corners.empty() ? 0 : scenes::BuildRoute(l.map2, scenes::MapOrigin(2)).length();
    std::vector<float> stops;
    for (auto& z : l.map1.zones)
      if (std::string(z.tag) == "PetrolPumptrigger") stops.push_back(z.at);
    for (auto& z : l.map2.zones)
      if (std::string(z.tag) == "PetrolPumptrigger") stops.push_back(map1 + z.at);
    stops.push_back(map1 + map2);
    float from = 0, tank = depot;
    for (float at : stops) {
      EXPECT_LT((at - from) * perMetre, 0.8 * tank) << "from " << from << " m to " << at << " m";
      from = at;
      tank = full;
    }
    if ((map1 + map2) * perMetre > depot * 1.05) runDry.push_back(level);
  }
  for (int level : {10, 12, 13, 14, 15})
    EXPECT_NE(std::find(runDry.begin(), runDry.end(), level), runDry.end()) << "level " << level << " passed by its pumps";
  std::printf("fuel: %.4f units a metre; the depot's fill runs dry on %zu levels\n", perMetre, runDry.size());
}

// The same on the road, level 15 driven to the end twice (a few minutes: with TRUCK_ALL_LEVELS): passing
// the pumps by runs dry on the road (and fills there, as the prompt insists); taking them never does.
TEST(AutopilotFuel, PassingThePumpsByRunsDryOnALongLevelAndTakingThemDoesNot) {
  if (!std::getenv("TRUCK_ALL_LEVELS")) GTEST_SKIP() << "set TRUCK_ALL_LEVELS=1 to drive level 15 twice";
  for (bool skip : {false, true}) {
    SCOPED_TRACE(skip ? "pumps passed by" : "pumps taken");
    engine::Engine e;
    game::GameEnums::ResetProcessState();
    scenes::RegisterGameScenes(e);
    engine::LogCapture log;
    app::Autopilot pilot(e, 15, 1);
    pilot.skipPumps = skip;
    e.SetInputHook([&] { pilot.Step(); });
    for (int i = 0; i < 60 * 1200 && !pilot.Done(); ++i) e.Frame(1.0 / 60);
    e.SetInputHook(nullptr);
    EXPECT_TRUE(pilot.result().levelComplete) << pilot.Summary();
    if (skip) {
      EXPECT_GE(pilot.dryStops(), 1);
      EXPECT_TRUE(log.Contains("autopilot: refuel: pump passed by"));
    } else {
      EXPECT_EQ(pilot.dryStops(), 0);
      EXPECT_EQ(log.Count("autopilot: refuel: yes at"), 2) << "both of the level's pumps";
    }
  }
}

}  // namespace
