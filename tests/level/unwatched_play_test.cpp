// With nobody watching (the headless runner) the game plays exactly as in a window: what rests then
// (the chase camera's follow, ground shadows, wheel models, lamps) is read by nothing that plays.
#include <gtest/gtest.h>

#include <vector>

#include "engine/random.h"
#include "game/road/moving_ai_car.h"
#include "play_fixture.h"

namespace {

// Every traffic car's and the truck's pose and the traffic's signal states after a stretch of a busy
// level, the truck driven straight ahead.
std::vector<float> PlayBusyLevel(bool watched) {
  engine::Random::Seed(7);  // the same paints and choices in both runs
  leveltest::PlayScene p(13);
  p.e.SetWatched(watched);
  std::vector<float> out;
  p.dc()->StartEngine();
  for (int i = 0; i < 12 * 60; ++i) {
    p.e.controls().throttle = 0.6f;
    p.Frames(1);
  }
  auto add = [&](engine::GameObject* o) {
    for (int k = 0; k < 3; ++k) out.push_back(o->position()[k]);
    for (int k = 0; k < 4; ++k) out.push_back(o->rotation()[k]);
  };
  add(p.gm()->myTruck);
  for (engine::GameObject* o : p.e.FindObjectsWithTag("AI"))
    if (auto* car = o->GetComponent<game::MovingAICar>()) {
      add(o);
      out.push_back(car->IsRedSignal ? 1.f : 0.f);
      out.push_back(float(car->stoppedFrames()));
    }
  return out;
}

TEST(Unwatched, TrafficAndTruckPlayAsWhenWatched) {
  const std::vector<float> watched = PlayBusyLevel(true);
  ASSERT_GT(watched.size(), 9u * 10) << "level 13 has traffic";
  EXPECT_EQ(PlayBusyLevel(false), watched);
}

}  // namespace
