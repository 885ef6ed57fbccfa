/*
 * Checks that a four-way junction hands green from group to group on time, by stepping the engine
 * at 60 frames a second and reading the materials on the lamps. Build makes a junction and its
 * lamps, RunSeconds moves time on, and Green works out from the lamps which group has its turn.
 * The tests share the lamps and root of the junction built last, so Build has to come before any
 * of the others. They also cover a zero delay, extra lamps, stopped time, deactivation and two
 * junctions side by side.
 */
#include "game/road/traffic_signal_junction.h"

#include <gtest/gtest.h>

#include "engine/engine.h"

using namespace engine;
using game::TrafficSignalJunction;

namespace {

struct JunctionFixture : ::testing::Test {
  Engine e;
  MaterialPtr red = MakeMaterial("red", {1, 0, 0, 1});
  MaterialPtr green = MakeMaterial("green", {0, 1, 0, 1});
  MaterialPtr scene = MakeMaterial("scene", {0.2f, 0.2f, 0.2f, 1});
  GameObject* root = nullptr;
  TrafficSignalJunction* junction = nullptr;
  std::vector<std::vector<GameObject*>> lamps;

  // The fields are filled in before any frame runs, as Start comes with the first frame. A second
  // call replaces lamps and root, so Mat and Green then see only the newer junction. Each group
  // needs at least three lamps for Green to read.
  TrafficSignalJunction* Build(int delay, int lampsPerGroup = 3, const char* name = "Junction") {
    root = e.CreateObject(name);
    auto* j = root->AddComponent<TrafficSignalJunction>();
    j->redSignalMat = red;
    j->greenSignalMat = green;
    j->signalTimeDelay = delay;
    lamps.assign(4, {});
    for (int g = 0; g < 4; ++g)
      for (int i = 0; i < lampsPerGroup; ++i) {
        auto* lamp = e.CreateObject("lamp", root);
        lamp->AddComponent<MeshRenderer>()->material = scene;
        lamps[size_t(g)].push_back(lamp);
      }
    j->signal1_PoleLights = lamps[0];
    j->signal2_PoleLights = lamps[1];
    j->signal3_PoleLights = lamps[2];
    j->signal4_PoleLights = lamps[3];
    return j;
  }
  // Groups count from 1 as in the junction's fields, lamps from 0.
  MaterialPtr Mat(int group, int lamp) { return lamps[size_t(group - 1)][size_t(lamp)]->GetComponent<MeshRenderer>()->material; }
  // The group whose driven lamps are all green while the rest are red, or 0.
  int Green() {
    int found = 0;
    for (int g = 1; g <= 4; ++g) {
      bool allGreen = true, allRed = true;
      for (int i = 0; i < 3; ++i) {
        allGreen &= Mat(g, i) == green;
        allRed &= Mat(g, i) == red;
      }
      // Two or more green groups give -1, which matches no expected group. A group of mixed or
      // untouched lamps gives 0.
      if (allGreen) found = found ? -1 : g;
      else if (!allRed) return 0;
    }
    return found;
  }
  void RunSeconds(double s) {
    // Adding a half rounds to the nearest frame, so a product just under a whole number doesn't
    // lose one.
    int frames = int(s * 60 + 0.5);
    for (int i = 0; i < frames; ++i) e.Frame(1.0 / 60);
  }
};

TEST_F(JunctionFixture, GreenPassesRoundAtOnePlusMultiplesOfTheDelay) {
  Build(3);
  RunSeconds(0.95);
  EXPECT_EQ(Mat(1, 0), scene) << "no lamp changes during the first second";
  RunSeconds(0.1);
  EXPECT_EQ(Green(), 1);
  // Green at 1, 4, 7, 10 and back to 1 at 13.
  const int expected[] = {2, 3, 4, 1, 2};
  for (int g : expected) {
    // Each round lasts 3.0 s, one delay, and starts 0.05 s after a change: from 1.05 s it checks
    // at 3.95 s, still group 1, and at 4.05 s, group 2.
    RunSeconds(2.9);
    EXPECT_NE(Green(), g);
    RunSeconds(0.1);
    EXPECT_EQ(Green(), g);
  }
}

TEST_F(JunctionFixture, LampsPastTheThirdKeepTheirMaterial) {
  Build(1, 5);
  RunSeconds(6);
  for (int g = 1; g <= 4; ++g)
    for (int i = 3; i < 5; ++i) EXPECT_EQ(Mat(g, i), scene);
}

TEST_F(JunctionFixture, ZeroDelayMovesOnEveryFrame) {
  Build(0);
  RunSeconds(1.0);  // the first frame runs Start; its one-second wait ends a frame later
  e.Frame(1.0 / 60);
  ASSERT_EQ(Green(), 1);
  e.Frame(1.0 / 60);
  EXPECT_EQ(Green(), 2);
  e.Frame(1.0 / 60);
  EXPECT_EQ(Green(), 3);
}

TEST_F(JunctionFixture, StandsStillAtTimeScaleZeroAndStopsForGoodWhenDeactivated) {
  Build(2);
  RunSeconds(1.05);
  ASSERT_EQ(Green(), 1);
  e.time().timeScale = 0;
  RunSeconds(10);
  EXPECT_EQ(Green(), 1);
  e.time().timeScale = 1;
  RunSeconds(2);
  // Ten seconds at time scale zero added nothing: game time is about 3.05 s, just past the change
  // at 3.
  EXPECT_EQ(Green(), 2);
  root->SetActive(false);
  RunSeconds(5);
  root->SetActive(true);
  RunSeconds(10);
  EXPECT_EQ(Green(), 2) << "the cycle is not restarted";
}

TEST_F(JunctionFixture, TwoJunctionsCycleIndependently) {
  auto* a = Build(2, 3, "A");
  auto lampsA = lamps;
  RunSeconds(0.5);
  auto* b = Build(5, 3, "B");
  RunSeconds(3.55);  // A: green at 1, 3 -> group 2; B started at 0.5: green at 1.5 -> group 1
  // Asks each junction directly, because lamps now holds B's.
  EXPECT_EQ(a->greenGroup(), 2);
  EXPECT_EQ(b->greenGroup(), 1);
  EXPECT_EQ(TrafficSignalJunction::instance, b);
}

}  // namespace
