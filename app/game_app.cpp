#include "app/game_app.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/demo_scene.h"
#include "app/frame_driver.h"
#include "app/gallery.h"
#include "app/input_recorder.h"
#include "app/journey.h"
#include "app/log_printer.h"
#include "app/options.h"
#include "app/script_runner.h"
#include "app/soak_player.h"
#include "engine/engine.h"
#include "engine/launch_settings.h"
#include "engine/log.h"
#include "engine/random.h"
#include "frontend/desktop.h"
#include "platform/desktop_app_backend.h"
#include "scenes/scenes.h"

namespace app {
namespace {

// A paused game's time stands still; past this many times the limit in unscaled time the run ends.
constexpr double kStalledLimitFactor = 10;

// The demonstration scene's journey, played when there is no display and no autopilot yet.
constexpr const char* kDemoJourney = R"(# The headless demo journey on the demonstration scene.
expect scene Demo
press Demo.PressBtnClicked
press Demo.PressBtnClicked
expect text Counter "Presses: 2"
press Demo.VolumeBtnClicked up
expect value Volume 0.6
drive throttle=1
wait 2
drive throttle=0 brake=1
wait 1
press Demo.InfoBtnClicked
expect active InfoPanel
key Back
expect inactive InfoPanel
press Demo.QuitBtnClicked
)";

// Set by Ctrl-C or a terminate signal; the headless loop ends the run cleanly at the next frame, so the
// recorder's file and the log are complete.
volatile std::sig_atomic_t g_interrupted = 0;
void OnInterrupt(int) { g_interrupted = 1; }

bool ReadFile(const std::string& path, std::string& out, std::string& error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    error = std::strerror(errno);
    return false;
  }
  std::ostringstream s;
  s << f.rdbuf();
  out = s.str();
  return true;
}

}  // namespace

int RunHeadless(engine::Engine& engine, const HeadlessRun& run, std::ostream& out) {
  engine.SetInputHook([&run] {
    if (run.driver) run.driver->Step();
    if (run.afterStep) run.afterStep();
  });
  const auto& t = engine.time();
  while (true) {
    engine.Frame(run.frameTime);
    if (run.driver) run.driver->AfterFrame();
    if (run.driver && run.driver->Done()) break;
    if (g_interrupted) {
      engine::LogWarning("Interrupted; ending the run");
      if (run.driver) run.driver->Stop("the run was interrupted");
      break;
    }
    if (engine.app().quitRequested()) {
      if (run.driver) run.driver->Stop("the game quit");
      break;
    }
    if (run.maxSeconds > 0 && t.time >= run.maxSeconds - 1e-9) {
      if (run.driver) run.driver->Stop("the run reached --max-seconds");
      break;
    }
    if (run.maxSeconds > 0 && t.realTime >= run.maxSeconds * kStalledLimitFactor) {
      engine::LogWarning("Game time stood still (time scale 0); ending the run");
      if (run.driver) run.driver->Stop("game time stood still");
      break;
    }
  }
  engine.SetInputHook({});
  std::fflush(stdout);
  int status = run.driver ? run.driver->ExitStatus() : 0;
  if (g_interrupted) status = 130;
  if (run.driver) {
    std::string s = run.driver->Summary();
    if (!s.empty()) out << s << "\n";
  }
  out << std::flush;
  return status;
}

int Main(int argc, const char* const* argv) {
  AppOptions& o = Options();
  std::string error = ParseOptions(argc > 0 ? argc - 1 : 0, argv + (argc > 0 ? 1 : 0), o);
  if (!error.empty()) {
    std::fprintf(stderr, "truckgame: %s\nTry 'truckgame --help'.\n", error.c_str());
    return 2;
  }
  if (o.help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (!o.galleryDir.empty()) return gallery::RunGallery(gallery::States(), o.galleryDir, o.galleryOnly, std::cout);

  // Scripts are read and checked whole before anything runs.
  Script script;
  if (!o.scriptPath.empty()) {
    std::string text;
    if (!ReadFile(o.scriptPath, text, error)) {
      std::fprintf(stderr, "truckgame: cannot read script %s: %s\n", o.scriptPath.c_str(), error.c_str());
      return 1;
    }
    script = ParseScript(text);
    for (auto& e : script.errors)
      std::fprintf(stderr, "%s:%d: %s\n", o.scriptPath.c_str(), e.line, e.message.c_str());
    if (!script.ok()) return 1;
  }

  bool window = !o.headless;
  bool demoJourney = false;
  if (window && !frontend::DisplayAvailable()) {
    if (!o.screenshotPath.empty()) {
      std::fputs("truckgame: --screenshot needs a display (run it under xvfb-run)\n", stderr);
      return 1;
    }
    std::puts("No display found; running the headless demo journey instead.");
    std::fflush(stdout);
    window = false;
    demoJourney = o.scriptPath.empty() && !o.autopilot;
  }

  engine::Launch().configBase = o.configBase;
  engine::Launch().offline = o.offline;
  if (o.seed) engine::Random::Seed(*o.seed);

  // The printer outlives the engine, so lines logged while scenes are torn down still print.
  std::function<double()> clock;
  if (o.logTime) clock = [] { return engine::Engine::HasCurrent() ? engine::Engine::Current().time().time : 0.0; };
  LogPrinter printer(stdout, stderr, clock);

  engine::Engine engine;
  if (o.offline) engine.app().SetReachabilityOverride(engine::NetworkReachability::NotReachable);
  engine.SetStore(engine::Store::Open(o.storePath.empty() ? engine::Store::DefaultPath() : o.storePath));
  // Web and store addresses open in the system browser (only in a window) and reachability comes from
  // the network interfaces; the window's own backend sits in front of this one.
  auto appBackend = std::make_shared<platform::DesktopAppBackend>();
  appBackend->startOpener = window;
  engine.app().SetBackend(appBackend);
  RegisterDemoScene(engine);
  scenes::RegisterGameScenes(engine);
  const bool demoScene = engine.HasScene(kDemoSceneName);  // still at position 0: no first scene yet
  KeepDemoScene(engine);
  if (!o.startScene.empty() && !engine.HasScene(o.startScene)) {
    std::fprintf(stderr, "truckgame: no scene named %s\n", o.startScene.c_str());
    return 2;
  }

  // A script listens from before the first scene is built, so `expect log` sees start-up lines.
  std::unique_ptr<FrameDriver> driver;
  if (!o.scriptPath.empty())
    driver = std::make_unique<ScriptRunner>(engine, std::move(script), o.scriptPath, std::cout, std::cerr);
  if (o.startScene.empty())
    engine.LoadScene(scenes::kFirstScene);
  else
    engine.LoadScene(o.startScene);
  engine.ApplyPendingLoad();

  double maxSeconds = o.maxSeconds;
  if (o.soak) {
    driver = std::make_unique<SoakPlayer>(engine, o.seed.value_or(1), std::cerr);
  } else if (!driver && o.autopilot && o.level == 0) {
    // No level named: the whole journey through the front end, the autopilot driving each level.
    driver = MakeJourney(engine, o, std::cout);
  } else if (!driver && o.autopilot) {
    driver = RunAutopilot(engine, o);
    if (!driver) return 1;
  } else if (!driver && demoJourney) {
    // The demonstration scene has its own short tour; the game's scenes get the player's journey.
    if (demoScene || o.startScene == kDemoSceneName)
      driver = std::make_unique<ScriptRunner>(engine, ParseScript(kDemoJourney), "demo journey", std::cout, std::cerr);
    else
      driver = MakeJourney(engine, o, std::cout);
  }

  std::unique_ptr<InputRecorder> recorder;
  if (!o.recordPath.empty()) {
    recorder = std::make_unique<InputRecorder>(engine, o.recordPath);
    if (!recorder->ok()) {
      std::fprintf(stderr, "truckgame: cannot write %s: %s\n", o.recordPath.c_str(), recorder->error().c_str());
      return 1;
    }
  }

  int status = 0;
  if (window) {
    frontend::DesktopOptions d;
    d.maxSeconds = maxSeconds;
    d.screenshotPath = o.screenshotPath;
    d.screenshotAt = o.screenshotAt;
    d.fpsReport = o.fpsReport;
    d.playSceneName = scenes::kPlaySceneName;
    d.drivingScenes = {kDemoSceneName};
    // Recordings and scripts count frames and game time: run the window on the headless frame time.
    if (recorder || !o.scriptPath.empty()) d.fixedFrameTime = o.frameTime;
    d.playSceneName = scenes::kPlaySceneName;
    // A recording replays at the headless runner's fixed frame time, so the window runs at it too.
    if (recorder) d.fixedFrameTime = o.frameTime > 0 ? o.frameTime : 1.0 / 60;
    d.perFrame = [&] {
      if (driver) {
        driver->Step();
        if (driver->Done()) engine.app().Quit();
      }
      if (recorder) recorder->Sample();
    };
    status = frontend::RunDesktop(engine, d);
    if (driver) {
      if (!driver->Done())
        driver->Stop(maxSeconds > 0 && engine.time().time >= maxSeconds - 1e-9 ? "the run reached --max-seconds"
                                                                             : "the window closed");
      if (driver->ExitStatus() != 0) status = driver->ExitStatus();
      std::string s = driver->Summary();
      if (!s.empty()) std::cout << s << std::endl;
    }
  } else {
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    HeadlessRun run;
    run.frameTime = o.frameTime;
    run.maxSeconds = maxSeconds;
    run.driver = driver.get();
    if (recorder) run.afterStep = [&] { recorder->Sample(); };
    status = RunHeadless(engine, run, std::cout);
  }
  if (recorder) recorder->Finish();
  driver.reset();
  return status;
}

}  // namespace app
