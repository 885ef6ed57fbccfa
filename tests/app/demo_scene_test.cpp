/*
 * Checks that the demo scene holds position 0 only until another scene claims it, and can still be
 * loaded by name.
 */
#include "app/demo_scene.h"

#include <gtest/gtest.h>

#include "engine/engine.h"

TEST(DemoScene, GivesPositionZeroToTheGamesFirstSceneAndStaysReachable) {
  engine::Engine e;
  app::RegisterDemoScene(e);
  app::KeepDemoScene(e);  // nothing else registered: it keeps position 0
  e.LoadScene(0);
  e.ApplyPendingLoad();
  EXPECT_EQ(e.activeSceneName(), app::kDemoSceneName);

  e.RegisterScene("First", 0, [](engine::Engine& en) { en.CreateObject("Persistent"); });
  // Called again now that another scene has position 0, so the demo scene takes its spare index.
  app::KeepDemoScene(e);
  e.LoadScene(0);
  e.ApplyPendingLoad();
  EXPECT_EQ(e.activeSceneName(), "First");
  e.LoadScene(app::kDemoSceneName);
  e.ApplyPendingLoad();
  EXPECT_EQ(e.activeSceneIndex(), app::kDemoSpareBuildIndex);
  EXPECT_NE(e.FindObject("Canvas/PressBtn"), nullptr);
}
