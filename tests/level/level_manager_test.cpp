// The level countdown, the time-out freeze and the map switch.
#include <gtest/gtest.h>

#include "game/level/truck_collision_manager.h"
#include "play_fixture.h"

using leveltest::PlayScene;

TEST(LevelCountdown, TextIsMinutesAndCutSeconds) {
  struct Case {
    float t;
    const char* text;
  };
  // Seconds are cut, not rounded: 119.6 has to read 01:59 where rounding would give 02:00, and 0.5
  // already reads 00:00 while time is left. The leading space is part of the expected text.
  for (Case c : {Case{125.0f, " 02:05"}, Case{59.4f, " 00:59"}, Case{119.6f, " 01:59"}, Case{0.5f, " 00:00"},
                 Case{600.0f, " 10:00"}})
    EXPECT_EQ(game::FormatLevelTime(c.t), c.text) << c.t;
}

TEST(LevelCountdown, RunsOnlyWhileStartedAndNotPaused) {
  PlayScene s(1);
  auto* lm = s.lm();
  auto* text = s.gm()->timerText;
  std::string before = text->text;
  float limit = lm->levelTime;
  s.Seconds(2);
  EXPECT_FLOAT_EQ(lm->levelTime, limit) << "idle until the engine starts";
  EXPECT_EQ(text->text, before);
  // Half a second from 125.6 leaves 125.1, still inside 02:05, so the text check does not hang on
  // the exact frame count.
  lm->levelTime = 125.6f;
  lm->startTimer = true;
  s.Seconds(0.5);
  EXPECT_EQ(text->text, " 02:05");
  // Frames keep running at time scale zero; a countdown that ignored the scale would read 02:02
  // after these three seconds.
  s.e.time().timeScale = 0;
  s.Seconds(3);
  EXPECT_EQ(text->text, " 02:05");
  EXPECT_NEAR(lm->levelTime, 125.1f, 0.02f);
}

TEST(LevelCountdown, TimeUpFreezesTheTruckAndShowsPreFailInThatFrame) {
  PlayScene s(1);
  auto* lm = s.lm();
  auto* gm = s.gm();
  lm->startTimer = true;
  // The spare half frame keeps float rounding from deciding which frame crosses: about 0.5/60 is
  // left after the first, and about -0.5/60 after the second.
  lm->levelTime = 1.5f / 60;  // crosses zero in the second frame from now
  s.Frames(1);
  std::string last = gm->timerText->text;
  EXPECT_FALSE(gm->prelFObj->activeSelf());
  s.Frames(1);
  EXPECT_LE(lm->levelTime, 0);
  EXPECT_EQ(gm->timerText->text, last) << "the frame that crosses zero writes nothing";
  EXPECT_TRUE(gm->prelFObj->activeSelf());
  EXPECT_TRUE(s.TruckFrozen());
  EXPECT_FALSE(s.dc()->engineRunning);
}

TEST(LevelMap, SkyFollowsTheSecondThemeNameExactly) {
  PlayScene s(4);
  auto* gm = s.gm();
  auto* lm = s.lm();
  auto& rs = s.e.renderSettings();
  struct Case {
    const char* name;
    engine::MaterialPtr sky;
  };
  engine::MaterialPtr unchanged = gm->cloudy_skybox;
  for (Case c : {Case{"Theme_snow", gm->snow_skybox}, Case{"Theme_Desert", gm->desert_skybox},
                 Case{"Theme_City", gm->city_skybox}, Case{"Theme_Forest", gm->forset_skybox},
                 Case{"theme_forest", unchanged}, Case{"Theme_Moon", unchanged}}) {
    // Reset before each case, since a name that matches nothing leaves the sky alone and would
    // otherwise show the previous case's. The lower-case "theme_forest" proves that the match is
    // case-sensitive.
    rs.skybox = unchanged;
    lm->themeToEnable->name = c.name;
    lm->ChangeSkybox();
    EXPECT_EQ(rs.skybox, c.sky) << c.name;
  }
}

TEST(LevelMap, MapSwitchMovesTheTruckToTheSecondMapAndSwapsTheRouteMaps) {
  PlayScene s(4);  // forest first map, "Theme_snow" second
  auto* gm = s.gm();
  auto* lm = s.lm();
  s.Frames(1);  // the level hides its second route map
  EXPECT_TRUE(lm->RouteMap_1->activeSelf());
  EXPECT_FALSE(lm->RouteMap_2->activeSelf());
  EXPECT_FALSE(lm->themeToEnable->activeSelf());
  auto* tcm = gm->myTruck->GetComponent<game::TruckCollisionManager>();
  auto* gate = s.Zone("LoadNextMapTrigger");
  ASSERT_NE(gate, nullptr);
  // The gate's entry is reported directly, so no driving is needed. The waits below add up from
  // here: the loading panel by 7 frames, the swap with the truck held by about 0.3 s, the truck
  // released by 1.8 s and the panel gone by 5.1 s.
  tcm->EnteredVolume(gate);
  s.Frames(7);
  EXPECT_TRUE(gm->loadingMapObj->activeSelf());
  s.Seconds(0.2);
  EXPECT_TRUE(s.TruckFrozen());
  EXPECT_FALSE(lm->themeToDisable->activeSelf());
  EXPECT_TRUE(lm->themeToEnable->activeSelf());
  EXPECT_EQ(s.e.renderSettings().skybox, gm->snow_skybox);
  EXPECT_LT(glm::length(gm->myTruck->position() - lm->truckSpawnPos2->position()), 0.3f);
  EXPECT_FALSE(lm->RouteMap_1->activeSelf());
  EXPECT_TRUE(lm->RouteMap_2->activeSelf());
  s.Seconds(1.5);
  EXPECT_FALSE(s.TruckFrozen());
  s.Seconds(3.3);
  EXPECT_FALSE(gm->loadingMapObj->activeSelf());
  EXPECT_TRUE(gate->activeSelf()) << "the map-switch gate itself stays";
}
