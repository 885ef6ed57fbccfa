#include "app/journey.h"

#include <cstdio>
#include <sstream>

#include "app/demo_scene.h"
#include "app/options.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "game/core/game_enums.h"
#include "game/garage/car_selection_handler.h"
#include "game/garage/truck_prices.h"
#include "game/menus/level_selection.h"
#include "game/results/level_complete.h"
#include "scenes/scenes.h"

namespace app {
namespace {

// Front-end pages finish their slide-ins within about a second; the garage's prompt comes at 1 s.
constexpr double kSettle = 1.2;
// Past these the journey is stuck rather than slow.
constexpr double kFrontEndLimit = 60;
constexpr double kPlayLimit = 1800;
constexpr double kFirstSceneLimit = 15;
constexpr int kMaxFailsPerLevel = 3;

std::string Fixed1(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.1f", v);
  return b;
}

}  // namespace

Journey::Journey(engine::Engine& engine, int levels, PilotFactory pilot, std::ostream& out)
    : engine_(engine), levels_(levels < 1 ? 1 : (levels > 15 ? 15 : levels)), pilotFactory_(std::move(pilot)),
      out_(out) {}

Journey::~Journey() = default;

double Journey::InScene() const { return engine_.time().time - enteredAt_; }

void Journey::Fail(const std::string& why) {
  if (failed_) return;
  failed_ = true;
  failure_ = why;
  engine::LogError("Journey failed: " + why);
}

void Journey::Stop(const std::string& reason) {
  if (!done_) Fail("stopped in " + scene_ + " (" + reason + ")");
}

bool Journey::Press(const std::string& handler, const std::string& arg, bool required) {
  engine::Button* found = nullptr;
  engine_.ForEachObject([&](engine::GameObject* o) {
    if (found || !o->activeInHierarchy()) return;
    auto* b = o->GetComponent<engine::Button>();
    if (b && b->interactable && b->handler == handler && b->argument == arg) found = b;
  });
  if (!found) {
    if (!required) return false;
    Fail("no active button " + handler + (arg.empty() ? "" : " " + arg) + " in " + scene_);
    return false;
  }
  found->Press();
  return true;
}

void Journey::Enter(const std::string& scene) {
  if (scene_ == scenes::kPlaySceneName) pilot_.reset();
  scene_ = scene;
  enteredAt_ = engine_.time().time;
  acted_ = false;
  ++scenesSeen_;
  if (scene == "0_LevelComplete") coinsAtEnter_ = game::GameEnums::TotalCoins();
  out_ << "journey: " << scene << " at " << Fixed1(engine_.time().time) << " s, coins "
       << game::GameEnums::TotalCoins() << ", levels open " << game::GameEnums::LevelsUnlocked() << "\n"
       << std::flush;
}

void Journey::Step() {
  if (Done()) return;
  if (!started_) {
    started_ = true;
    startCoins_ = game::GameEnums::TotalCoins();
  }
  // A full-screen advertisement stands the game still under it: close it as soon as it lets us.
  if (engine_.covered()) {
    if (Press("AdOverlay.Close", {}, false)) out_ << "journey: closed an advertisement\n";
    return;
  }
  const std::string& name = engine_.activeSceneName();
  if (name != scene_) Enter(name);
  double limit = name == scenes::kPlaySceneName ? kPlayLimit : kFrontEndLimit;
  if (InScene() > limit) return Fail("stuck in " + name + " for " + Fixed1(InScene()) + " s");

  if (name == "0_MenuScene") return Menu();
  if (name == "0_LevelSelection") return LevelSelection();
  if (name == "0_Upgrade") return Garage();
  if (name == scenes::kPlaySceneName) return Play();
  if (name == "0_LevelComplete") return LevelComplete();
  if (name == "0_LevelFail") return LevelFail();
  FirstScene();
}

void Journey::FirstScene() {
  // The start-up opens the menu by itself (after the welcome gift on a first run); a start-up that
  // never does is not waited for for ever, and the stand-in demo scene not at all.
  if (acted_) return;
  // A first run opens the welcome gift and the start-up waits for it to be claimed.
  if (InScene() >= 1 && !giftClaimed_ && Press("WelcomeGiftPage.claimBtnClick", {}, false)) {
    giftClaimed_ = true;
    out_ << "journey: claimed the welcome gift\n";
  }
  if (scene_ != kDemoSceneName && InScene() < kFirstSceneLimit) return;
  acted_ = true;
  engine::LogWarning("Journey: the start-up did not open the menu; opening it");
  engine_.LoadScene(scenes::kMenuScene);
}

void Journey::Menu() {
  if (acted_ || InScene() < 0.5) return;
  acted_ = true;
  if (auto* t = engine_.FindObject("Canvas/TutorialPage"); t && t->activeInHierarchy()) Press("Tutorialpage.continuebtn");
  if (!failed_) Press("menuPage.PlaybtnClicked");
}

void Journey::LevelSelection() {
  if (acted_ || InScene() < kSettle) return;
  acted_ = true;
  if (levelsDone_ >= levels_) {
    done_ = true;
    return;
  }
  if (game::GameEnums::LevelsUnlocked() < nextLevel_) return Fail("level " + std::to_string(nextLevel_) + " is not open");
  Press("LevelSelection.LevelIconClicked", std::to_string(nextLevel_));
}

void Journey::Garage() {
  if (acted_ || InScene() < kSettle) return;
  acted_ = true;
  auto* page = game::CarSelectionHandler::Instance;
  if (!page) {
    Press("UpgradeHandler.SelectBtnClicked");  // the camera tour opens on the owned first truck
    return;
  }
  const int count = int(page->carArray.size());
  auto owned = game::GameEnums::VehiclesUnlocked();
  auto goTo = [&](int target) {
    while (!failed_ && game::CarSelectionHandler::carIndex < target) Press("CarSelectionHandler.NextBtnClicked");
    while (!failed_ && game::CarSelectionHandler::carIndex > target) Press("CarSelectionHandler.PrevBtnClicked");
  };
  // The next truck up is the cheapest one not owned; buy it when the coins allow.
  int next = 0;
  while (next < count && game::TruckOwned(owned, next)) ++next;
  if (next < count && next < int(page->carCostAry.size())) {
    int price = page->carCostAry[next], coins = game::GameEnums::TotalCoins();
    if (coins >= price) {
      goTo(next);
      if (!failed_ && Press("CarSelectionHandler.BuyBtnClick")) {
        ++bought_;
        spent_ += coins - game::GameEnums::TotalCoins();
        out_ << "journey: bought truck " << next << " for " << price << " coins\n";
      }
    }
  }
  // Drive the best truck owned.
  owned = game::GameEnums::VehiclesUnlocked();
  int best = 0;
  for (int i = 0; i < count; ++i)
    if (game::TruckOwned(owned, i)) best = i;
  goTo(best);
  if (!failed_) Press("CarSelectionHandler.SelectBtnClicked");
}

void Journey::Play() {
  if (!pilot_) {
    if (acted_) return;
    acted_ = true;
    pilot_ = pilotFactory_ ? pilotFactory_(engine_, game::LevelSelection::levelToLoad) : nullptr;
    if (!pilot_) return Fail("no autopilot to drive level " + std::to_string(game::LevelSelection::levelToLoad));
  }
  if (pilot_->Done()) return;
  pilot_->Step();
  // The level ends by the game's own scene change. A pilot that gives up leaves the truck to the
  // countdown, whose time-out leads to the level-fail page and a retry.
  if (pilot_->Done() && pilot_->ExitStatus() != 0)
    out_ << "journey: the autopilot gave up on level " << nextLevel_ << ": " << pilot_->Summary() << "\n";
}

void Journey::LevelComplete() {
  // Leave once the coins are credited (7.5 s), with the buttons already in.
  if (acted_ || InScene() < 7.6) return;
  acted_ = true;
  int credit = game::GameEnums::TotalCoins() - coinsAtEnter_;
  earned_ += credit;
  ++levelsDone_;
  out_ << "journey: level " << nextLevel_ << " complete, credited " << credit << " coins\n";
  ++nextLevel_;
  failsOfLevel_ = 0;
  Press("LevelComplete.NextBtnClicked");
}

void Journey::LevelFail() {
  if (acted_ || InScene() < 0.5) return;
  acted_ = true;
  if (++failsOfLevel_ > kMaxFailsPerLevel)
    return Fail("level " + std::to_string(nextLevel_) + " failed " + std::to_string(failsOfLevel_) + " times");
  out_ << "journey: level " << nextLevel_ << " failed, trying again\n";
  Press("LevelFail.RetryBtnClicked");
}

int Journey::OtherCoins() const { return game::GameEnums::TotalCoins() - startCoins_ - earned_ + spent_; }

std::string Journey::Summary() const {
  std::ostringstream s;
  s << "Journey " << (failed_ ? "failed: " + failure_ + "; " : "done: ") << levelsDone_ << " of " << levels_
    << " levels completed, " << scenesSeen_ << " scenes, coins " << game::GameEnums::TotalCoins() << " (earned "
    << earned_ << " in levels, " << OtherCoins() << " from gifts and rewards, spent " << spent_ << " on " << bought_
    << " trucks), levels open "
    << game::GameEnums::LevelsUnlocked() << ", game time " << Fixed1(engine_.time().time) << " s";
  return s.str();
}

std::unique_ptr<FrameDriver> MakeJourney(engine::Engine& engine, const AppOptions& options, std::ostream& out) {
  return std::make_unique<Journey>(
      engine, options.levels,
      [options](engine::Engine& e, int level) {
        AppOptions one = options;
        one.level = level;
        one.levels = 1;
        return RunAutopilot(e, one);
      },
      out);
}

}  // namespace app
