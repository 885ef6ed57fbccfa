#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/random.h"
#include "game/core/game_enums.h"
#include "game/level/game_manager.h"
#include "game/menus/level_selection.h"
#include "game/road/create_a_iplayers.h"
#include "game/road/moving_ai_car.h"
#include "scenes/levels/level_data.h"
#include "scenes/play/traffic_map.h"
#include "scenes/scenes.h"

namespace {

struct VehicleLog {
  bool stopped = false;
  bool movedAfterStop = false;
  int longestStop = 0;
  float travelled = 0;
  engine::Vec3 last{0};
};

struct TrafficRun {
  int vehicles = 0;
  int stoppedAtRed = 0;
  int releasedAfterRed = 0;
  int disabled = 0;
  int stuck = 0;  // neither moving nor disabled for longer than two signal cycles
  float slowest = 1e9f;
  int longestStop = 0;  // frames
};

// Runs a level's map with the truck parked at its start, and watches the traffic.
TrafficRun Watch(int level, double seconds) {
  engine::Engine e;
  engine::Random::Seed(uint64_t(level));
  scenes::RegisterGameScenes(e);
  game::LevelSelection::levelToLoad = level;
  game::GameEnums::ResetProcessState();
  e.LoadScene(scenes::kPlaySceneName);
  e.ApplyPendingLoad();
  std::map<game::MovingAICar*, VehicleLog> logs;
  const int frames = int(seconds * 60);
  for (int f = 0; f < frames; ++f) {
    e.Frame(1.0 / 60);
    auto* spawner = game::CreateAIplayers::Obj;
    if (!spawner) continue;
    for (auto* car : spawner->Allmovingvehilces) {
      auto& l = logs[car];
      engine::Vec3 p = car->gameObject()->position();
      if (f > 0 && l.last != engine::Vec3(0)) {
        float step = glm::length(p - l.last);
        l.travelled += step;
        if (l.stopped && step > 0.05f && !car->IsRedSignal) l.movedAfterStop = true;
      }
      l.last = p;
      if (car->IsRedSignal) l.stopped = true;
      l.longestStop = std::max(l.longestStop, car->stoppedFrames());
    }
  }
  TrafficRun r;
  for (auto& [car, l] : logs) {
    ++r.vehicles;
    r.stoppedAtRed += l.stopped;
    r.releasedAfterRed += l.stopped && l.movedAfterStop;
    if (car->disabled()) {
      ++r.disabled;
      continue;
    }
    r.slowest = std::min(r.slowest, l.travelled);
    r.longestStop = std::max(r.longestStop, l.longestStop);
    // Green comes round every 4 x 6 s; a queue may take another cycle to clear.
    if (l.longestStop > 50 * 60) ++r.stuck;
  }
  return r;
}

// Every level with traffic, for a minute each (a signal cycle is 24 s, so each approach sees green
// twice); TRUCK_TRAFFIC_SECONDS sets a longer watch.
double WatchSeconds() {
  const char* s = std::getenv("TRUCK_TRAFFIC_SECONDS");
  double v = s ? std::atof(s) : 0;
  return v > 0 ? v : 60;
}

class TrafficLevels : public ::testing::TestWithParam<int> {};

TEST_P(TrafficLevels, TrafficStopsAtRedQueuesAndMovesOn) {
  int level = GetParam();
  auto route = scenes::BuildRoute(scenes::Level(level).map1, scenes::MapOrigin(1));
  auto plan = scenes::play::PlanTraffic(level, route);
  ASSERT_TRUE(plan.active);
  const double seconds = WatchSeconds();
  TrafficRun r = Watch(level, seconds);
  std::printf("level %d: %d vehicles, %d stopped at red, %d moved on, %d disabled, %d stuck, longest stop %.0f s, "
              "slowest %.0f m\n",
              level, r.vehicles, r.stoppedAtRed, r.releasedAfterRed, r.disabled, r.stuck, r.longestStop / 60.0, r.slowest);
  EXPECT_EQ(r.vehicles, plan.vehicles);
  EXPECT_GT(r.stoppedAtRed, 0);
  EXPECT_GT(r.releasedAfterRed, 0);
  EXPECT_EQ(r.stuck, 0);
  // A vehicle waits at most a cycle at each of the two junctions and otherwise drives at about 9 m/s:
  // well over 100 m a minute. One that leaves the road crawls at about 1 m/s.
  EXPECT_GT(r.slowest, 100 * seconds / 60) << "every vehicle not stopped by a barrier keeps going round";
}

std::vector<int> LevelsWithTraffic() {
  std::vector<int> v;
  for (int l = 3; l <= scenes::kLevelCount; ++l) v.push_back(l);
  return v;
}

INSTANTIATE_TEST_SUITE_P(Levels, TrafficLevels, ::testing::ValuesIn(LevelsWithTraffic()));

TEST(TrafficPlan, FromTheThirdLevelOnWithTwoJunctionsAndTwentyVehiclesLater) {
  for (int level = 1; level <= scenes::kLevelCount; ++level) {
    auto route = scenes::BuildRoute(scenes::Level(level).map1, scenes::MapOrigin(1));
    auto plan = scenes::play::PlanTraffic(level, route);
    SCOPED_TRACE(level);
    EXPECT_EQ(plan.active, level >= 3);
    if (level >= 7) { EXPECT_GE(plan.vehicles, 20); }
    if (!plan.active) continue;
    // Crossings keep clear of the level's stop zones.
    for (auto& z : scenes::Level(level).map1.zones)
      for (float c : plan.crossAt) EXPECT_GT(std::fabs(z.at - c), 30.f) << z.tag;
  }
}

}  // namespace
