// The handling table: how each garage truck drives, tractor alone ("empty") and with level 1's loaded
// trailer coupled ("loaded"). Each run opens the real play scene of level 1 headless, lays a flat test
// pad far from the maps, puts the rig on it and drives the manoeuvres with the shared controls, the way
// a player's keys would; the articulation is taken from the autopilot driving level 1 itself.
//
//   build-release/bench/handling_bench [--truck N] [--quick]
//
// --quick measures the starter truck and the default one only. Benchmark options (./dev bench passes
// some) are ignored. Prints one markdown table row per truck and load.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/level/trailer_trigger.h"
#include "scenes/play/play_parts.h"
#include "tests/support/handling_rig.h"

namespace {

std::string Cell(float v, const char* fmt) {
  if (std::isnan(v)) return "-";
  char b[32];
  std::snprintf(b, sizeof b, fmt, v);
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  int only = -1;
  bool quick = false;
  for (int i = 1; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--truck") && i + 1 < argc) only = std::atoi(argv[++i]);
    else if (!std::strcmp(argv[i], "--quick")) quick = true;
  }
  std::vector<int> trucks;
  for (int t = 0; t < scenes::play::kTruckCount; ++t)
    if ((only < 0 || t == only) && (!quick || t <= 1)) trucks.push_back(t);

  std::vector<std::string> trailerRows;
  std::printf("| truck | load | mass kg | 0-60 km/h s | 60-0 m | 72-0 m | 72-0 m ABS off | top km/h | "
              "turning circle m | lateral g | roll deg | radius at the limit / at 15 km/h | articulation deg |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
  for (int t : trucks) {
    float art = handling::BendArticulation(t);
    for (bool loaded : {false, true}) {
      handling::Rig rig(t, loaded);
      float mass = rig.Mass();
      handling::Launch launch = handling::Acceleration(rig);
      float stop60 = handling::Stop(rig, 60, true);
      float stop72 = handling::Stop(rig, 72, true);
      float stop72NoAbs = handling::Stop(rig, 72, false);
      float circle = handling::TurningCircle(rig);
      handling::Grip grip = handling::GripLimit(rig);
      if (loaded) {
        int cargoOf = int(game::TrailerTrigger::_instance->goodsToTransport.size());
        handling::Sway sway = handling::Swerve(rig);
        float bend = handling::BrakeInBend(rig, false);
        float jackknife = handling::BrakeInBend(rig, true);
        float forwards = handling::SteeredCrawl(rig, 1);
        float backwards = handling::SteeredCrawl(rig, -1);
        char b[256];
        std::snprintf(b, sizeof b, "| %d %s | %.0f | %d | %.0f | %.0f | %+.1f | %+.1f | %d of %d |\n", t,
                      scenes::play::Truck(t).name, sway.after, sway.swings, bend, jackknife, forwards, backwards,
                      rig.CargoOnDeck(), cargoOf);
        trailerRows.push_back(b);
      }
      std::printf("| %d %s | %s | %.0f | %s | %s | %s | %s | %.0f | %.1f | %.2f | %.1f | %.2f | %s |\n", t,
                  scenes::play::Truck(t).name, loaded ? "loaded" : "empty", mass, Cell(launch.zeroTo60, "%.1f").c_str(),
                  Cell(stop60, "%.1f").c_str(), Cell(stop72, "%.1f").c_str(), Cell(stop72NoAbs, "%.1f").c_str(),
                  launch.top, circle, grip.latG, grip.roll, grip.wide, loaded ? Cell(art, "%.0f").c_str() : "-");
      std::fflush(stdout);
    }
  }
  std::printf("\n| truck | swerve: articulation after, deg | sway swings | braking in a bend: articulation deg | "
              "the same with the handbrake | steered right, trailer axle went m: forwards | reversing | cargo on the deck |\n");
  std::printf("|---|---|---|---|---|---|---|---|\n");
  for (auto& s : trailerRows) std::printf("%s", s.c_str());
  return 0;
}
