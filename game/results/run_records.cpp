#include "game/results/run_records.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/log.h"
#include "engine/store.h"
#include "game/level/damage_controller.h"
#include "game/level/game_manager.h"
#include "game/level/level_manager.h"
#include "game/level/trailer_trigger.h"

namespace game {

namespace {
std::optional<RunResult> g_last;
constexpr float kDamageForThreeStars = 2.5f;  // a quarter of the full health of 10
}  // namespace

std::string keys::BestTime(int level) { return "besttime" + std::to_string(level); }
std::string keys::Stars(int level) { return "stars" + std::to_string(level); }

int RunRecords::Stars(float timeLeft, float timeLimit, float damageTaken, bool trailerArrived) {
  float left = timeLimit > 0 ? timeLeft / timeLimit : 0;
  int stars = 1;
  if (trailerArrived && left >= 0.25f) ++stars;
  if (trailerArrived && left >= 0.4f && damageTaken <= kDamageForThreeStars) ++stars;
  return stars;
}

float RunRecords::BestTime(int level) { return float(engine::Prefs::GetInt(keys::BestTime(level), 0)) / 10; }
int RunRecords::BestStars(int level) { return engine::Prefs::GetInt(keys::Stars(level), 0); }

std::string RunRecords::FormatTime(float seconds) {
  int tenths = int(std::lround(std::max(0.0f, seconds) * 10));
  char b[32];
  std::snprintf(b, sizeof b, "%d:%02d.%d", tenths / 600, tenths / 10 % 60, tenths % 10);
  return b;
}

std::string RunRecords::BestTimeText(int level) {
  float t = BestTime(level);
  return t > 0 ? FormatTime(t) : "--:--";
}

RunResult RunRecords::Finish(int level, float timeUsed, float timeLeft, float timeLimit, float damageTaken,
                             bool trailerArrived) {
  RunResult r;
  r.level = level;
  r.timeUsed = timeUsed;
  r.timeLeft = timeLeft;
  r.timeLimit = timeLimit;
  r.damageTaken = damageTaken;
  r.trailerArrived = trailerArrived;
  r.stars = Stars(timeLeft, timeLimit, damageTaken, trailerArrived);
  float best = BestTime(level);
  int tenths = int(std::lround(std::max(0.1f, timeUsed) * 10));
  r.newBestTime = best <= 0 || tenths < int(std::lround(best * 10));
  if (r.newBestTime) engine::Prefs::SetInt(keys::BestTime(level), tenths);
  int stars = BestStars(level);
  r.moreStars = r.stars > stars;
  if (r.moreStars) engine::Prefs::SetInt(keys::Stars(level), r.stars);
  r.bestTime = BestTime(level);
  r.bestStars = BestStars(level);
  engine::Log("----- run rated: level " + std::to_string(level) + ", " + FormatTime(timeUsed) + ", " +
              std::to_string(r.stars) + (r.stars == 1 ? " star" : " stars") + (r.newBestTime ? ", best time" : ""));
  g_last = r;
  return r;
}

void RunRecords::FinishPlayedRun() {
  auto* gm = GameManager::instance;
  auto* lm = LevelManager::instance;
  if (!gm || !lm) return;
  auto* dmg = DamageController::instance;
  auto* tt = TrailerTrigger::_instance;
  Finish(gm->levelNum, lm->timeCounted, std::max(0.0f, lm->levelTime), lm->timeLimit, dmg ? dmg->damageTaken : 0,
         tt && tt->trailerAttached);
}

const RunResult* RunRecords::Last() { return g_last ? &*g_last : nullptr; }
void RunRecords::ClearLast() { g_last.reset(); }

}  // namespace game
