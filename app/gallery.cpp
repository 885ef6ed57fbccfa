/*
 * Brings a fresh engine into a named state without a window, then opens a window on that same
 * engine and saves one frame as a PNG. RunGallery takes the wanted states one at a time:
 * PrepareEngine readies the engine, the state's reach runs its steps on a Stage, and Shoot renders
 * what they left. The steps chain by returning the Stage and share one failure text; once it is
 * set, the steps that act on the game do nothing and Shoot hands the text back instead of opening
 * a window.
 */
#include "app/gallery.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "app/autopilot.h"
#include "app/demo_scene.h"
#include "engine/engine.h"
#include "engine/launch_settings.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/store.h"
#include "engine/ui.h"
#include "frontend/desktop.h"
#include "game/core/game_enums.h"
#include "game/level/game_manager.h"
#include "game/level/trailer_trigger.h"
#include "game/menus/level_selection.h"
#include "game/promotion/ad_manager.h"
#include "kit/drive_controller.h"
#include "scenes/scenes.h"

namespace app::gallery {
namespace {

// Seconds the clock is given per headless frame, so a step of 0.5 s runs about thirty frames
// however fast the machine is.
constexpr double kFrame = 1.0 / 60;

// Finds a button a player could press now: active with its parents, enabled, interactable, and
// equal in both handler and argument. An empty arg matches only a button whose argument is empty
// too. Returns null when there is none.
engine::Button* ShownButton(engine::Engine& e, const std::string& handler, const std::string& arg) {
  engine::Button* found = nullptr;
  e.ForEachObject([&](engine::GameObject* o) {
    if (found || !o->activeInHierarchy()) return;
    for (auto* b : o->GetComponents<engine::Button>())
      if (b->enabled() && b->interactable && b->handler == handler && b->argument == arg) found = b;
  });
  return found;
}

}  // namespace

Stage::Stage(engine::Engine& engine) : engine_(engine) {}
// Runs before the members are destroyed, so a hook holding Drive's raw pilot pointer cannot
// outlive pilot_.
Stage::~Stage() { engine_.SetInputHook({}); }

// The first reason stays, as later ones tend to follow from it: a Drive that times out and then
// finds its pilot failed reports the timeout.
void Stage::Fail(const std::string& why) {
  if (failure_.empty()) failure_ = why;
}

// One headless frame; the autopilot, while one drives, writes the controls in step 1.
void Stage::Step() { engine_.Frame(kFrame); }

// Applies the load on the spot instead of leaving it to a later frame, so the next step starts in
// the new scene.
void Stage::Load(int position) {
  engine_.LoadScene(position);
  engine_.ApplyPendingLoad();
}

void Stage::Load(const std::string& scene) {
  engine_.LoadScene(scene);
  engine_.ApplyPendingLoad();
}

Stage& Stage::Store(const std::string& key, int value) {
  if (Ok()) engine_.store().SetInt(key, value);
  return *this;
}

// Writes nothing to the store: it is the empty store from PrepareEngine that makes this a first
// run.
Stage& Stage::FirstRun() {
  if (!Ok()) return *this;
  Load(scenes::kFirstScene);
  return Until([this] { return ShownButton(engine_, "WelcomeGiftPage.claimBtnClick", "") != nullptr; }, 5,
               "the welcome gift");
}

Stage& Stage::Menu() {
  if (!Ok()) return *this;
  // Must be stored before the first scene loads. The menu-tutorial state takes the same path
  // without this value.
  Store("help", 1);
  FirstRun().Press("WelcomeGiftPage.claimBtnClick");
  Until([this] { return engine_.activeSceneName() == "0_MenuScene"; }, 20, "the main menu");
  return Wait(1.2);  // the menu's slide-in
}

Stage& Stage::Scene(const std::string& name) {
  if (!Ok()) return *this;
  // Checked before loading, so a mistyped name fails this state with a clear reason.
  if (!engine_.HasScene(name)) {
    Fail("no scene named " + name);
    return *this;
  }
  Load(name);
  return Frames(2);
}

Stage& Stage::Play(int level, int truck) {
  if (!Ok()) return *this;
  // Kept for Drive, which makes its autopilot from these two; a state that never calls Play or
  // PlayFromMenu leaves them at level 1, truck 0.
  level_ = level;
  truck_ = truck;
  Store("help", 1);
  game::LevelSelection::levelToLoad = level;
  game::GameEnums::currentVehicleNum = truck;
  Load(scenes::kPlaySceneName);
  // The scene counts as up once the manager has its truck, so a later Do may use myTruck
  // unchecked: after a timeout here, Do does not run.
  return Until([] { return game::GameManager::instance && game::GameManager::instance->myTruck; }, 3,
               "the play scene").Wait(0.5);
}

Stage& Stage::PlayFromMenu(int level, int truck) {
  if (!Ok()) return *this;
  Menu();
  // Menu may have failed; stop before the statics are changed or a load is asked for.
  if (!Ok()) return *this;
  level_ = level;
  truck_ = truck;
  game::LevelSelection::levelToLoad = level;
  game::GameEnums::currentVehicleNum = truck;
  // Only asks for the load, unlike Load; the frames that Until runs carry it out.
  engine_.LoadScene(scenes::kPlaySceneName);
  return Until([] { return game::GameManager::instance && game::GameManager::instance->myTruck; }, 3,
               "the play scene").Wait(0.5);
}

Stage& Stage::Press(const std::string& handler, const std::string& arg) {
  if (!Ok()) return *this;
  auto* b = ShownButton(engine_, handler, arg);
  if (!b) {
    Fail("no shown button bound to " + handler + (arg.empty() ? "" : " " + arg));
    return *this;
  }
  b->Press();
  return Frames(1);
}

Stage& Stage::Key(engine::Key key) {
  if (!Ok()) return *this;
  // The tap comes before the frame that is to read it.
  engine_.input().TapKey(key);
  return Frames(1);
}

// The most frames a step of this many seconds may take. Every frame is kFrame long, so this is the
// step's own length again; it bounds the loops below even where no clock the engine keeps advances
// (a frame that comes back with the time as it was), so a step can never spin for ever.
static int64_t FrameBudget(double seconds) { return int64_t(std::ceil(std::max(0.0, seconds) / kFrame)) + 1; }

Stage& Stage::Wait(double seconds) {
  if (!Ok()) return *this;
  // While the game's time stands still (the pause page, an advertisement over it), frames count
  // their length on the wall clock, which goes on under a cover where realTime does not.
  const double until = engine_.time().wallTime + seconds;
  const double gameUntil = engine_.time().time + seconds;
  // The budget for 0.51 s is 30.6 frames rounded up to 31, plus one: 32. A wait of zero runs none,
  // as both clocks are at their goal on the first check.
  for (int64_t n = FrameBudget(seconds); n > 0; --n) {
    // Ends at whichever clock arrives first. The 1e-9 absorbs the rounding of many added
    // sixtieths, which could otherwise cost an extra frame.
    if (engine_.time().time + 1e-9 >= gameUntil || engine_.time().wallTime + 1e-9 >= until) break;
    Step();
  }
  return *this;
}

Stage& Stage::Frames(int n) {
  for (int i = 0; i < n && Ok(); ++i) Step();
  return *this;
}

Stage& Stage::Until(const std::function<bool()>& done, double seconds, const std::string& what) {
  if (!Ok()) return *this;
  const double until = engine_.time().wallTime + seconds;
  int64_t budget = FrameBudget(seconds);
  // The condition is tested before each frame and once more after the last, so one that already
  // holds runs no frame and one met by the final frame still counts.
  while (!done()) {
    if (engine_.time().wallTime >= until || budget-- <= 0) {
      Fail(what + " did not come within " + std::to_string(int(seconds)) + " s");
      break;
    }
    Step();
  }
  return *this;
}

Stage& Stage::StartEngine() {
  if (!Ok()) return *this;
  // Asked for through the controls; the step ends when the truck's controller reports a running
  // engine, and fails the state after 5 s without one.
  engine_.controls().startEngine = true;
  return Until([] {
    auto* gm = game::GameManager::instance;
    return gm && gm->myTruckController && gm->myTruckController->engineRunning;
  }, 5, "the engine start");
}

Stage& Stage::Drive(double seconds, const std::function<bool()>& done, const std::string& what) {
  if (!Ok()) return *this;
  // Made on the first Drive and kept, so a second Drive or a Couple in the same state goes on with
  // the same driver.
  if (!pilot_) pilot_ = std::make_unique<Autopilot>(engine_, level_, truck_);
  FrameDriver* pilot = pilot_.get();
  engine_.SetInputHook([pilot] { pilot->Step(); });
  // With no condition this is a plain wait, which cannot fail by running out of time.
  if (done) Until(done, seconds, what);
  else Wait(seconds);
  // Unhooked here so the pilot does not go on writing the controls in later frames.
  engine_.SetInputHook({});
  if (pilot_->Done() && pilot_->ExitStatus() != 0) Fail("the autopilot stopped: " + pilot_->Summary());
  // The driver's hands come off the controls when the picture is taken.
  engine_.controls() = engine::Controls{};
  return *this;
}

Stage& Stage::Couple() {
  return Drive(90, [] { return game::TrailerTrigger::_instance && game::TrailerTrigger::_instance->trailerAttached; },
               "the trailer coupling");
}

// Runs no frame of its own; add a Wait or Frames when the change needs time to show.
Stage& Stage::Do(const std::function<void(engine::Engine&)>& step) {
  if (Ok()) step(engine_);
  return *this;
}

// Window, Settle and EachFrame just record values for Shoot, so their place in the chain does not
// matter and the last call wins.
Stage& Stage::Window(int w, int h) {
  width_ = w;
  height_ = h;
  return *this;
}

Stage& Stage::Settle(double s) {
  settle_ = s;
  return *this;
}

Stage& Stage::EachFrame(std::function<void(engine::Engine&)> step) {
  eachFrame_ = std::move(step);
  return *this;
}

std::vector<State> States() {
  std::vector<State> all;
  for (auto list : {FrontEndStates, PlayStates, ArtStates, ReadmeStates})
    for (auto& s : list()) all.push_back(std::move(s));
  return all;
}

void PrepareEngine(engine::Engine& e) {
  engine::Launch().offline = true;
  // The statics outlive an engine; without these resets a state would start with the level and
  // truck of the one before.
  game::GameEnums::ResetProcessState();
  game::LevelSelection::levelToLoad = 0;
  engine::Random::Seed(1);
  e.app().SetReachabilityOverride(engine::NetworkReachability::NotReachable);
  e.SetStore(engine::Store::Open(":memory:"));
  // Keep this order: KeepDemoScene can tell whether position 0 was taken only after the game's
  // scenes are in.
  RegisterDemoScene(e);
  scenes::RegisterGameScenes(e);
  KeepDemoScene(e);
}

std::string Shoot(Stage& stage, const std::string& file) {
  if (stage.failed()) return stage.failure();
  engine::Engine& e = stage.engine();
  std::error_code ec;
  // An old picture must go first, since the file's presence is the proof below that this shot was
  // saved.
  std::filesystem::remove(file, ec);
  frontend::DesktopOptions o;
  o.width = stage.width();
  o.height = stage.height();
  o.sound = false;
  // The player's own key bindings stay out of the pictures.
  o.controlsPath = (std::filesystem::path(file).parent_path() / ".gallery-controls.json").string();
  o.screenshotPath = file;
  // A moment on the game's clock, not a duration: a state reached at 12 s with a settle of 0.3 is
  // saved at 12.3.
  o.screenshotAt = e.time().time + stage.settle();
  o.playSceneName = scenes::kPlaySceneName;
  o.drivingScenes = {kDemoSceneName};
  if (auto step = stage.eachFrame()) o.perFrame = [&e, step] { step(e); };
  if (frontend::RunDesktop(e, o) != 0 || !std::filesystem::exists(file)) return "the window saved no frame";
  return "";
}

int RunGallery(const std::vector<State>& states, const std::string& dir, const std::vector<std::string>& only,
               std::ostream& out) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec || !std::filesystem::is_directory(dir)) {
    out << "gallery: cannot make the folder " << dir << (ec ? ": " + ec.message() : "") << "\n";
    return 2;
  }
  // Asked before any state is reached, because reaching one can mean driving a whole level.
  if (!frontend::DisplayAvailable()) {
    out << "gallery: no display (run it under xvfb-run, as ./dev gallery does)\n";
    return 1;
  }
  int saved = 0, failed = 0;
  for (const State& state : states) {
    bool wanted = only.empty();
    // A match anywhere in the name counts: "menu" picks "menu-settings" and "sample-menu" alike.
    for (auto& o : only) wanted = wanted || state.name.find(o) != std::string::npos;
    if (!wanted) continue;
    // Lines the game logs while a state is reached: its errors are part of why it failed.
    std::vector<std::string> errors;
    // The sink writes to this pass's errors by reference, so it has to be removed before the pass
    // ends.
    int sink = engine::AddLogSink([&](engine::LogLevel level, const std::string& line) {
      if (level == engine::LogLevel::Error) errors.push_back(line);
    });
    std::string file = (std::filesystem::path(dir) / (state.name + ".png")).string();
    std::string why;
    {
      // Declared before the Stage, so it is destroyed after it: the Stage's destructor still calls
      // the engine.
      engine::Engine e;
      PrepareEngine(e);
      Stage stage(e);
      state.reach(stage);
      why = Shoot(stage, file);
    }
    engine::RemoveLogSink(sink);
    if (why.empty()) {
      ++saved;
      out << "gallery: " << file << "\n";
    } else {
      ++failed;
      out << "gallery: " << state.name << " FAILED: " << why << "\n";
      for (auto& line : errors) out << "gallery:   " << line << "\n";
    }
    out.flush();
  }
  // The total leaves out states the filter skipped; a filter that matches nothing gives 0 of 0 and
  // status 0.
  out << "gallery: " << saved << " of " << saved + failed << " states saved in " << dir << "\n";
  return failed ? 1 : 0;
}

}  // namespace app::gallery
