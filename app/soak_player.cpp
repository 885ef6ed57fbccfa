/*
 * Plays the game at random and judges the run at its end. Step lets some frames pass between
 * actions, then draws one: a button press, driving values, a key or a control edge. All draws come
 * from rng_, so the seed fixes their sequence as long as the game responds the same way. Stop
 * settles the result from its reason and the stored progress, and Summary reports what Stop left,
 * so it belongs after it.
 */
#include "app/soak_player.h"

#include <fstream>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "game/core/game_enums.h"
#include "game/garage/truck_prices.h"

namespace app {
namespace {

// Buttons that end the program: a real player who presses them starts the game again, which a soak
// run cannot do in the same process.
bool EndsTheProgram(const std::string& handler) {
  // Handlers are compared by their exact names, so a new or renamed quit handler must be entered
  // here, or a random press can end the run early.
  return handler == "ExitPopUp.YesClick" || handler == "NativeBridgeHost.ExitClick" ||
         handler == "Demo.QuitBtnClicked";
}

}  // namespace

SoakPlayer::SoakPlayer(engine::Engine& engine, uint64_t seed, std::ostream& err)
    : engine_(engine), rng_(seed), err_(err) {}

// Reads Linux's /proc; where that file is missing the answer is 0. The 6 skips "VmRSS:", and atol
// passes over the blanks and stops before the unit.
long SoakPlayer::ResidentKb() {
  std::ifstream f("/proc/self/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

// Returns the first broken rule, or an empty string when all hold. It only reads the store.
std::string SoakPlayer::CheckProgress(engine::Engine& engine) {
  auto& s = engine.store();
  using namespace game::keys;
  const int32_t coins = s.GetInt(kCoins, 0), levels = s.GetInt(kLevels, 1), latest = s.GetInt(kLatestLevelUnlocked, 0);
  const std::string vehicle = s.GetString(kVehicle, "1");
  if (coins < 0) return "coins are negative: " + std::to_string(coins);
  if (levels < 1 || levels > 16) return "open levels out of range: " + std::to_string(levels);
  if (latest < 0 || latest >= game::kMaxTrucks) return "last truck out of range: " + std::to_string(latest);
  // A shorter string is accepted; only extra length or a character other than 0 and 1 counts as
  // damage.
  if (vehicle.size() > size_t(game::kMaxTrucks) || vehicle.find_first_not_of("01") != std::string::npos)
    return "ownership string damaged: \"" + vehicle + "\"";
  if (!game::TruckOwned(vehicle, 0)) return "the first truck is not owned: \"" + vehicle + "\"";
  return "";
}

void SoakPlayer::PressSomething() {
  std::vector<engine::Button*> usable;
  engine_.ForEachObject([&](engine::GameObject* o) {
    for (auto* b : o->GetComponents<engine::Button>())
      if (b->isActiveAndEnabled() && b->interactable && !EndsTheProgram(b->handler)) usable.push_back(b);
  });
  // With nothing to press the turn goes to driving, and presses_ does not grow.
  if (usable.empty()) {
    Drive();
    return;
  }
  // Both bounds are inclusive, and the return above keeps size() - 1 from wrapping on an empty
  // list.
  auto* b = usable[std::uniform_int_distribution<size_t>(0, usable.size() - 1)(rng_)];
  ++presses_;
  b->Press();
}

void SoakPlayer::Drive() {
  auto& c = engine_.controls();
  std::uniform_real_distribution<float> u(0, 1);
  c.throttle = u(rng_) < 0.75f ? 0.5f + 0.5f * u(rng_) : 0;
  // Braking happens only without throttle, and then half the time: 0.25 * 0.5, or one call in
  // eight.
  c.brake = c.throttle == 0 && u(rng_) < 0.5f ? u(rng_) : 0;
  // Half the time straight ahead, otherwise spread over -1 to 1: a draw of 0.25 gives -0.5.
  c.steer = u(rng_) < 0.5f ? 0 : 2 * u(rng_) - 1;
  c.handbrake = u(rng_) < 0.05f;
}

void SoakPlayer::Step() {
  const auto& t = engine_.time();
  // Noted before the early return below, so scenes passed through between two actions are counted
  // too.
  scenes_.insert(engine_.activeSceneName());
  if (t.time >= nextReport_) {
    engine::Log("Soak: " + std::to_string(int(t.time)) + " s, scene " + engine_.activeSceneName() + ", " +
                std::to_string(presses_) + " presses, VmRSS " + std::to_string(ResidentKb()) + " kB");
    // Moves on from the due time, not the current time, so a late report does not shift the
    // following ones.
    nextReport_ += 60;
  }
  if (t.frameCount < nextActionFrame_) return;
  nextActionFrame_ = t.frameCount + std::uniform_int_distribution<int>(6, 60)(rng_);
  ++actions_;
  // The tests below are running totals: 55% press, 23% drive, 7% Back, 4% P, 4% engine start, 2%
  // camera, 5% one of the cockpit keys. Moving one bound also changes the share after it.
  const int r = std::uniform_int_distribution<int>(0, 99)(rng_);
  auto& in = engine_.input();
  auto& c = engine_.controls();
  if (r < 55) {
    PressSomething();
  } else if (r < 78) {
    Drive();
  } else if (r < 85) {
    in.TapKey(engine::Key::Back);
  } else if (r < 89) {
    in.TapKey(engine::Key::P);
  } else if (r < 93) {
    c.startEngine = true;
  } else if (r < 95) {
    c.changeCamera = true;
  } else {
    static constexpr engine::Key kCockpit[] = {engine::Key::H, engine::Key::M, engine::Key::R, engine::Key::Comma,
                                               engine::Key::Period, engine::Key::Space, engine::Key::Escape};
    in.TapKey(kCockpit[std::uniform_int_distribution<size_t>(0, std::size(kCockpit) - 1)(rng_)]);
  }
}

// Only the first call counts.
void SoakPlayer::Stop(const std::string& reason) {
  if (stopped_) return;
  stopped_ = true;
  seconds_ = engine_.time().time;
  // The reasons are matched as text, so these must stay equal to what the caller passes. Any other
  // reason makes the run a failure.
  if (reason != "the run reached --max-seconds" && reason != "the run was interrupted") {
    failed_ = true;
    failure_ = reason;
  }
  // Checked even when the run has already failed, so one message can carry both causes, joined by
  // "; ".
  if (std::string bad = CheckProgress(engine_); !bad.empty()) {
    failed_ = true;
    failure_ += (failure_.empty() ? "" : "; ") + ("stored progress: " + bad);
  }
  engine::Log("Soak: " + std::to_string(int(seconds_)) + " s, scene " + engine_.activeSceneName() + ", " +
              std::to_string(presses_) + " presses, VmRSS " + std::to_string(ResidentKb()) + " kB");
  if (failed_) err_ << "Soak failed: " << failure_ << std::endl;
}

std::string SoakPlayer::Summary() const {
  std::string names;
  for (auto& s : scenes_) names += (names.empty() ? "" : ", ") + s;
  return std::string("Soak ") + (failed_ ? "failed" : "passed") + ": " + std::to_string(int(seconds_)) +
         " s of game time, " + std::to_string(actions_) + " actions, " + std::to_string(presses_) +
         " presses, scenes " + names;
}

}  // namespace app
