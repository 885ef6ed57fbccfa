/*
 * Prints a ten-second trace of the truck on level 1, for reading by eye while tuning how it
 * settles, pulls away and brakes. The pedal values come from the environment variables THR and
 * BRK, and log messages are printed in between with the game clock. It expects nothing of the
 * numbers.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "scenes/scenes.h"
#include "game/core/game_enums.h"
#include "game/level/game_manager.h"
#include "game/menus/level_selection.h"
#include "kit/drive_controller.h"
#include "kit/vehicle_wheel.h"

TEST(Scratch2, Settle) {
  engine::Engine e;
  engine::AddLogSink([&](engine::LogLevel, const std::string& s) { std::printf("[%7.2f] %s\n", e.time().time, s.c_str()); });
  scenes::RegisterGameScenes(e);
  game::LevelSelection::levelToLoad = 1;
  e.LoadScene(scenes::kPlaySceneName);
  e.ApplyPendingLoad();
  // An unset variable counts as 0, so with neither set the trace shows the truck settling with its
  // engine on and no pedal pressed.
  float thr = getenv("THR") ? atof(getenv("THR")) : 0;
  float brk = getenv("BRK") ? atof(getenv("BRK")) : 0;
  for (int f = 0; f < 600; ++f) {
    // The truck has one second to come to rest before the engine starts, and the pedals follow at
    // frame 151, about 2.5 s in.
    if (f == 60) game::GameManager::instance->myTruckController->StartEngine();
    if (f > 150) { e.controls().throttle = thr; e.controls().brake = brk; }
    e.Frame(1.0 / 60);
    auto* t = game::GameManager::instance->myTruck;
    auto* dc = game::GameManager::instance->myTruckController;
    // One line for each 20 frames is three samples a second, 30 in all.
    if (f % 20 == 0) {
      auto p = t->position(); auto eu = t->eulerAngles();
      std::printf("f%d pos %.2f %.2f %.2f eul %.1f %.1f %.1f fwd %.1f dir %d rpm %.0f gear %d", f, p.x, p.y, p.z, eu.x, eu.y, eu.z,
                  dc->forwardSpeed(), dc->direction, dc->engineRPM(), dc->currentGear);
      for (auto* w : dc->wheels()) std::printf(" [%s g%d c%.2f m%.0f b%.0f]", w->gameObject()->name.c_str(), w->isGrounded(), w->compression(), w->motorTorque, w->brakeTorque);
      std::printf("\n");
    }
  }
}
