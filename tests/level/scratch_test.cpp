/*
 * Lets the autopilot drive one level, chosen with LVL and TRK, prints the log as it goes and fails
 * with the autopilot's reason.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "app/autopilot.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "scenes/scenes.h"
#include "game/core/game_enums.h"

TEST(Scratch, Level) {
  int level = getenv("LVL") ? atoi(getenv("LVL")) : 1;
  int truck = getenv("TRK") ? atoi(getenv("TRK")) : -1;
  engine::Engine e;
  int tok = engine::AddLogSink([&](engine::LogLevel, const std::string& s) {
    std::printf("[%7.2f] %s\n", e.time().time, s.c_str());
  });
  scenes::RegisterGameScenes(e);
  app::AutopilotResult r;
  int rc = app::RunAutopilotLevel(e, level, truck, &r);
  // The sink holds a reference to the local engine, so it is removed before that engine goes away.
  engine::RemoveLogSink(tok);
  EXPECT_EQ(rc, 0) << r.failure;
}
