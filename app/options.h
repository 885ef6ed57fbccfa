#pragma once
// The truckgame program's command-line options.
//
// How other layers get at them: game, platform and scene code never include app/. At start-up the
// program copies what those layers need into lower-level settings before the first frame:
//   --config-base URL  -> engine::Launch().configBase   (engine/launch_settings.h)
//   --offline          -> engine::Launch().offline, and the engine's reachability is forced to
//                         NotReachable, so every "is there a network" check already says no
//   --seed N           -> engine::Random::Seed
//   --store PATH       -> the engine's store (engine::Engine::SetStore)
// Code inside app/ (the autopilot, the scripted runner, the recorder) may read app::Options() directly.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct AppOptions {
  bool headless = false;
  double frameTime = 1.0 / 60.0;  // seconds per frame in the headless loop
  bool realTime = false;          // headless frames paced to the wall clock (the frame time stays fixed)
  bool logTime = false;           // prefix each printed log line with the game time
  std::optional<uint64_t> seed;
  double maxSeconds = 0;          // game seconds before the run ends; 0 = no limit
  std::string storePath;          // "" = engine::Store::DefaultPath()
  std::string scriptPath;
  std::string startScene;         // "" = build position 0, the game's first scene
  bool offline = false;
  std::string configBase;
  bool autopilot = false;
  int level = 0;                  // first level the autopilot plays; 0 = the first open one
  int levels = 1;                 // how many levels the autopilot plays in a row
  int truck = -1;                 // truck index the autopilot spawns with --level; -1 = the garage's choice
  bool soak = false;              // a seeded random player presses, drives and backs out until the time limit
  std::string recordPath;
  std::string screenshotPath;
  double screenshotAt = -1;
  bool fpsReport = false;
  int windowWidth = 0, windowHeight = 0;  // --window WxH for this run; 0 = the player's stored choice
  bool fullScreen = false;                // --fullscreen for this run
  std::string galleryDir;                // render the gallery's states into this folder and exit
  std::vector<std::string> galleryOnly;  // only the states whose names contain one of these
  bool help = false;
};

// The options of this run, filled by the program before anything else starts.
AppOptions& Options();

// Parses the arguments after the program name into out; returns "" or a one-line reason.
std::string ParseOptions(int argc, const char* const* argv, AppOptions& out);

// The --help text.
std::string UsageText();

}  // namespace app
