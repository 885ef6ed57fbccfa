#include "app/game_app.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <thread>
#include <vector>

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
#include "engine/read_file.h"
#include "engine/random.h"
#include "frontend/desktop.h"
#include "platform/desktop_app_backend.h"
#include "platform/image_decoder.h"
#include "scenes/promo_scenes.h"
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

// A seed from the wall clock, kept to nine digits so it is easy to type back.
uint64_t ClockSeed() {
  auto ns = std::chrono::system_clock::now().time_since_epoch();
  return uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(ns).count()) % 1000000000ull;
}

// Far above any recording of a long session; /dev/zero given as a script stops here.
constexpr size_t kMaxScriptBytes = size_t(64) << 20;

// --fps-report without a window: how fast the game's own steps run (nothing is drawn).
struct HeadlessFrameTimes {
  std::vector<double> total;
  double physics = 0;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
  void Add(std::chrono::steady_clock::time_point frameStart, double physicsSeconds) {
    total.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count());
    physics += physicsSeconds;
  }
  void Report() const {
    if (total.empty()) return;
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double all = 0;
    for (double x : total) all += x;
    std::vector<double> sorted = total;
    std::sort(sorted.begin(), sorted.end());
    double median = sorted[sorted.size() / 2];
    char line[256];
    std::snprintf(line, sizeof line,
                  "fps-report: %zu frames, %.1f fps (median frame %.3f ms, %.1f fps); game logic %.0f%%, physics %.0f%% "
                  "(headless: nothing is drawn)",
                  total.size(), double(total.size()) / std::max(wall, 1e-9), median * 1000,
                  1.0 / std::max(median, 1e-9), 100 * std::max(0.0, all - physics) / std::max(all, 1e-12),
                  100 * physics / std::max(all, 1e-12));
    engine::Log(line);
  }
};

}  // namespace

int RunHeadless(engine::Engine& engine, const HeadlessRun& run, std::ostream& out) {
  engine.SetWatched(false);  // no window: what only places the drawn scene can rest
  engine.SetInputHook([&run] {
    if (run.driver) run.driver->Step();
    if (run.afterStep) run.afterStep();
  });
  const auto& t = engine.time();
  HeadlessFrameTimes times;
  // Paced frames keep to a schedule rather than sleeping a frame time after each: a slow frame is
  // caught up by the next ones, as a window's clock would be.
  using Clock = std::chrono::steady_clock;
  const auto paceStart = Clock::now();
  int64_t paced = 0;
  while (true) {
    if (run.realTime)
      std::this_thread::sleep_until(paceStart + std::chrono::duration_cast<Clock::duration>(
                                                    std::chrono::duration<double>(run.frameTime * double(paced++))));
    const auto frameStart = std::chrono::steady_clock::now();
    const double physicsBefore = engine.fixedStepSeconds;
    engine.Frame(run.frameTime);
    if (run.fpsReport) times.Add(frameStart, engine.fixedStepSeconds - physicsBefore);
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
    if (run.maxSeconds > 0 && t.wallTime >= run.maxSeconds * kStalledLimitFactor) {
      engine::LogWarning("Game time stood still (time scale 0); ending the run");
      if (run.driver) run.driver->Stop("game time stood still");
      break;
    }
  }
  engine.SetInputHook({});
  if (run.fpsReport) times.Report();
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
    // A script that cannot be had is a bad option: nothing has run.
    if (!engine::ReadWholeFile(o.scriptPath, kMaxScriptBytes, text, error)) {
      std::fprintf(stderr, "truckgame: cannot read script %s: %s\n", engine::Escaped(o.scriptPath).c_str(),
                   error.c_str());
      return 2;
    }
    script = ParseScript(text);
    for (auto& e : script.errors)
      std::fprintf(stderr, "%s:%d: %s\n", o.scriptPath.c_str(), e.line, e.message.c_str());
    if (!script.ok()) return 1;
  }

  bool window = !o.headless;
  bool demoJourney = false;
  std::string demoNotes;
  if (window && !frontend::DisplayAvailable()) {
    if (!o.screenshotPath.empty()) {
      std::fputs("truckgame: --screenshot needs a display (run it under xvfb-run)\n", stderr);
      return 1;
    }
    window = false;
    demoJourney = o.scriptPath.empty() && !o.autopilot && !o.soak;
    if (!demoJourney) {
      std::puts("No display found; running headless instead.");
      std::fflush(stdout);
    }
    // A demo leaves the player's progress alone and does not wait on the network, unless asked to.
    if (demoJourney && o.storePath.empty()) {
      o.storePath = ":memory:";
      demoNotes += ", on a throwaway progress store";
    }
    if (demoJourney && !o.offline && o.configBase.empty()) {
      o.offline = true;
      demoNotes += ", offline";
    }
  }

  engine::Launch().configBase = o.configBase;
  engine::Launch().offline = o.offline;
  // Each launch plays differently unless told otherwise (prices, traffic models); the seed is logged
  // so any run can be repeated, and a recording names it in its replay command.
  const bool seedGiven = o.seed.has_value();
  if (!seedGiven) o.seed = ClockSeed();
  engine::Random::Seed(*o.seed);

  // The printer outlives the engine, so lines logged while scenes are torn down still print.
  std::function<double()> clock;
  if (o.logTime) clock = [] { return engine::Engine::HasCurrent() ? engine::Engine::Current().time().time : 0.0; };
  LogPrinter printer(stdout, stderr, clock);

  engine::Engine engine;
  if (o.offline) engine.app().SetReachabilityOverride(engine::NetworkReachability::NotReachable);
  const std::string storePath = o.storePath.empty() ? engine::Store::DefaultPath() : o.storePath;
  // A recording replays from the progress the session started with: copied before the game opens it.
  std::string startingStore = ":memory:";
  if (!o.recordPath.empty() && storePath != ":memory:" && std::filesystem::exists(storePath)) {
    std::string copy = o.recordPath + ".store.db", why;
    if (engine::Store::CopyDatabase(storePath, copy, why))
      startingStore = copy;
    else
      engine::LogWarning("Cannot copy the progress store " + storePath + " for the recording's replay (" + why +
                         "); its replay starts from a fresh store");
  }
  engine.SetStore(engine::Store::Open(storePath));
  // Another game has this progress open; the store has said so. Playing on would lose what either
  // of the two acknowledged.
  if (engine.store().busy()) {
    // Runs driven by a script or taking a picture are automation: they must not wait on a dialog.
    if (window && o.scriptPath.empty() && o.screenshotPath.empty())
      frontend::ShowStartFailure("Truck Cargo Driver",
                                 "The game is already running with this progress.\n\n"
                                 "Switch to the window that is open, or close it and start again.");
    return 1;
  }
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

  // The demonstration scene has its own short tour; the game's scenes get the player's journey.
  const bool tour = demoScene || o.startScene == kDemoSceneName;
  if (demoJourney) {
    std::string what = tour ? "the demonstration scene's short tour"
                            : "the journey from the start-up through the menu, level selection and garage into " +
                                  (o.levels == 1 ? std::string("a level") : std::to_string(o.levels) + " levels") +
                                  ", driven by the autopilot";
    std::printf("No display found; running the headless demo instead: %s%s.\n", what.c_str(), demoNotes.c_str());
    std::fflush(stdout);
  }

  // A script listens from before the first scene is built, so `expect log` sees start-up lines.
  std::unique_ptr<FrameDriver> driver;
  if (!o.scriptPath.empty())
    driver = std::make_unique<ScriptRunner>(engine, std::move(script), o.scriptPath, std::cout, std::cerr);
  engine::Log("Random seed " + std::to_string(*o.seed) +
              (seedGiven ? "" : " (from the clock; --seed " + std::to_string(*o.seed) + " repeats this run)"));
  if (o.startScene.empty() || o.startScene == scenes::kFirstSceneName) {
    engine.LoadScene(scenes::kFirstScene);
    engine.ApplyPendingLoad();
  } else if (o.startScene == kDemoSceneName) {
    engine.LoadScene(o.startScene);  // the demonstration stands on its own
    engine.ApplyPendingLoad();
  } else {
    // A page tried on its own (the framework's samples, a level) works as it does in a session.
    scenes::OpenSceneWithFramework(engine, o.startScene);
  }

  double maxSeconds = o.maxSeconds;
  if (o.soak) {
    driver = std::make_unique<SoakPlayer>(engine, *o.seed, std::cerr);
  } else if (!driver && o.autopilot && o.level == 0) {
    // No level named: the whole journey through the front end, the autopilot driving each level.
    driver = MakeJourney(engine, o, std::cout);
  } else if (!driver && o.autopilot) {
    driver = RunAutopilot(engine, o);
    if (!driver) return 1;
  } else if (!driver && demoJourney) {
    if (tour)
      driver = std::make_unique<ScriptRunner>(engine, ParseScript(kDemoJourney), "demo journey", std::cout, std::cerr);
    else
      driver = MakeJourney(engine, o, std::cout);
  }

  std::unique_ptr<InputRecorder> recorder;
  if (!o.recordPath.empty()) {
    recorder = std::make_unique<InputRecorder>(engine, o.recordPath, startingStore);
    if (!recorder->ok()) {
      std::fprintf(stderr, "truckgame: cannot write %s: %s\n", o.recordPath.c_str(), recorder->error().c_str());
      return 1;
    }
  }

  int status = 0;
  if (window) {
    // Pictures from the network decode beside the frames, which a player sees; headless they decode at
    // once, so a seeded run stays the same run.
    platform::SetBackgroundImageDecoding(true);
    frontend::DesktopOptions d;
    // The window as the player chose it last (F11, the settings), unless this run's options say.
    auto& store = engine.store();
    d.fullScreen = o.fullScreen || (o.windowWidth == 0 && store.GetInt(engine::kWindowFullScreenKey, 0) != 0);
    d.width = o.windowWidth > 0 ? o.windowWidth : store.GetInt(engine::kWindowWidthKey, d.width);
    d.height = o.windowHeight > 0 ? o.windowHeight : store.GetInt(engine::kWindowHeightKey, d.height);
    if (d.width < 320 || d.height < 180 || d.width > 16384 || d.height > 16384) {
      engine::LogWarning("The stored window size is out of range; opening at 1280 x 720");
      d.width = 1280;
      d.height = 720;
    }
    d.maxSeconds = maxSeconds;
    d.screenshotPath = o.screenshotPath;
    d.screenshotAt = o.screenshotAt;
    d.fpsReport = o.fpsReport;
    d.playSceneName = scenes::kPlaySceneName;
    d.drivingScenes = {kDemoSceneName};
    // Recordings and scripts count frames and game time: run the window on the headless frame time.
    if (recorder || !o.scriptPath.empty()) d.fixedFrameTime = o.frameTime;
    // What replays frame for frame cannot have the window's focus pause the game in between.
    d.pauseOnFocusLoss = !recorder && o.scriptPath.empty() && !o.autopilot && !o.soak;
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
    // A run that ends at its screenshot ended as asked: the driver stopping there has not failed.
    const bool endedAtShot = !o.screenshotPath.empty() && status == 0;
    if (driver && endedAtShot && !driver->Done()) {
      engine::Log("The run ended at its screenshot; what drove it stopped there");
    } else if (driver) {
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
    run.realTime = o.realTime;
    run.maxSeconds = maxSeconds;
    run.driver = driver.get();
    run.fpsReport = o.fpsReport;
    if (recorder) run.afterStep = [&] { recorder->Sample(); };
    status = RunHeadless(engine, run, std::cout);
  }
  if (recorder) {
    recorder->Finish();
    // A session whose recording is lost did not do what was asked of it.
    if (recorder->writeFailed() && status == 0) status = 1;
  }
  driver.reset();
  return status;
}

}  // namespace app
