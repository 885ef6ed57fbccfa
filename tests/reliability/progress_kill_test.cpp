// The whole program killed without warning while it buys trucks: after every restart the store opens,
// every purchase the game had reported is there, and the stored values are exactly what some run of
// the same writes, cut at one point, would leave: never a value that was not written, never coins paid
// for a truck that is not owned.
// TRUCK_KILLS=N runs N kills instead of the default 30 (the long run stays out of the default suite).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/store.h"
#include "game/core/game_enums.h"
#include "game/garage/truck_prices.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* kCoins = game::keys::kCoins;
constexpr const char* kVehicle = game::keys::kVehicle;
constexpr const char* kLatest = game::keys::kLatestLevelUnlocked;
constexpr int kTrucks = game::kMaxTrucks;

// The values the harness follows.
struct State {
  int32_t coins = 0;
  std::string vehicle;
  int32_t latest = 0;
  bool operator==(const State&) const = default;
};
std::string Show(const State& s) {
  return "coins=" + std::to_string(s.coins) + " vehicle=" + s.vehicle + " latest=" + std::to_string(s.latest);
}

struct Write {
  std::string key;
  int32_t integer = 0;
  std::string text;
};

State Apply(State s, const Write& w) {
  if (w.key == kCoins) s.coins = w.integer;
  if (w.key == kVehicle) s.vehicle = w.text;
  if (w.key == kLatest) s.latest = w.integer;
  return s;
}

// A script command's writes to the followed keys: a credit (one write) or a purchase (the shown
// truck's index, its ownership and the price charged, in an order the game chooses).
struct Step {
  std::vector<Write> writes;
  int truck = 0;  // 0 for a credit
};

// One round: the state the harness leaves before starting the game, the script, and its steps in
// order. A printed "Bought truck k" means every step up to that purchase has returned.
struct Round {
  State start;
  std::string script;
  std::vector<Step> steps;
};

Round MakeRound(int round) {
  Round r;
  r.start = {round * 1000, "1" + std::string(kTrucks - 1, '0'), 0};
  const auto& prices = game::DefaultTruckPrices();
  // Two frames for the garage's start-up.
  r.script = "expect scene 0_Upgrade\nframes 2\n";
  std::string owned = r.start.vehicle;
  for (int k = 1; k < kTrucks; ++k) {
    // Unique per round and per step, so a value left by an earlier round is told apart.
    int32_t credit = 1000000 * (round % 2000 + 1) + 10000 * k;
    r.script += "set store coins " + std::to_string(credit) + "\n";
    r.script += "press CarSelectionHandler.NextBtnClicked\n";
    r.script += "press CarSelectionHandler.BuyBtnClick\n";
    r.steps.push_back({{{kCoins, credit, {}}}, 0});
    owned = game::WithTruckOwned(owned, k);
    r.steps.push_back({{{kLatest, k, {}}, {kVehicle, 0, owned}, {kCoins, credit - prices[k], {}}}, k});
  }
  r.script += "expect store vehicle \"" + std::string(kTrucks, '1') + "\"\n";
  return r;
}

// What a kill can leave, each set being its own transaction: all steps before one fully written, and
// any part of that one (its writes may land in any order).
struct Candidate {
  size_t stepsDone;
  State state;
  bool paidButNotOwned;
};
std::vector<Candidate> Candidates(const Round& r) {
  std::vector<Candidate> out;
  State s = r.start;
  for (size_t j = 0; j <= r.steps.size(); ++j) {
    out.push_back({j, s, false});
    if (j == r.steps.size()) break;
    const auto& w = r.steps[j].writes;
    for (unsigned mask = 1; mask + 1 < (1u << w.size()); ++mask) {
      State part = s;
      for (size_t i = 0; i < w.size(); ++i)
        if (mask & (1u << i)) part = Apply(part, w[i]);
      bool charged = r.steps[j].truck && (mask & 4u), owns = mask & 2u;
      out.push_back({j, part, charged && !owns});
    }
    for (auto& x : w) s = Apply(s, x);
  }
  return out;
}

struct RunResult {
  std::string output;
  bool killed = false;
  int exitStatus = -1;
  double seconds = 0;
};

// Starts the game on the script; kills it when killAt says so (given the output so far and the time
// since the start), else lets it finish.
RunResult RunGame(const fs::path& store, const fs::path& script,
                  const std::function<bool(const std::string&, double)>& killAt) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  auto t0 = Clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], 1);
    dup2(fds[1], 2);
    close(fds[0]);
    close(fds[1]);
    execl(TRUCKGAME_BIN, TRUCKGAME_BIN, "--headless", "--offline", "--scene", "0_Upgrade", "--store", store.c_str(),
          "--script", script.c_str(), "--max-seconds", "60", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  fcntl(fds[0], F_SETFL, O_NONBLOCK);
  RunResult res;
  auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - t0).count(); };
  bool open = true;
  while (open) {
    pollfd p{fds[0], POLLIN, 0};
    poll(&p, 1, 1);
    char buf[4096];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) res.output.append(buf, size_t(n));
    if (n == 0) open = false;
    if (!res.killed && killAt && killAt(res.output, elapsed())) {
      kill(pid, SIGKILL);
      res.killed = true;
    }
    if (elapsed() > 120) {
      kill(pid, SIGKILL);
      ADD_FAILURE() << "the game did not end within two minutes";
      break;
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // Whatever it printed before it died is still in the pipe.
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) res.output.append(buf, size_t(n));
  close(fds[0]);
  res.seconds = elapsed();
  if (WIFEXITED(status)) res.exitStatus = WEXITSTATUS(status);
  if (res.killed && WIFEXITED(status)) res.killed = false;  // it had already ended by itself
  return res;
}

int LastBought(const std::string& out) {
  int last = 0;
  for (size_t at = 0; (at = out.find("Bought truck ", at)) != std::string::npos; ++at)
    last = std::max(last, std::atoi(out.c_str() + at + 13));
  return last;
}

class ProgressKillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/truck-kill-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    db_ = dir_ / "progress.db";
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Reset(const State& s) {
    auto store = engine::Store::Open(db_.string());
    ASSERT_TRUE(store->healthy());
    store->SetInt(kCoins, s.coins);
    store->SetString(kVehicle, s.vehicle);
    store->SetInt(kLatest, s.latest);
    store->SetInt(game::keys::kLevels, 1);
  }
  fs::path WriteScript(const Round& r) {
    fs::path p = dir_ / "buy.script";
    std::ofstream(p) << r.script;
    return p;
  }

  fs::path dir_, db_;
};

TEST_F(ProgressKillTest, EveryReportedPurchaseSurvivesASigkill) {
  const char* env = std::getenv("TRUCK_KILLS");
  const int kills = env ? std::max(1, std::atoi(env)) : 30;
  std::mt19937 rng(20261223);

  // A whole run first: the script passes, and its length sets the range of kill moments.
  Round first = MakeRound(0);
  Reset(first.start);
  auto whole = RunGame(db_, WriteScript(first), nullptr);
  ASSERT_EQ(whole.exitStatus, 0) << whole.output;
  ASSERT_EQ(LastBought(whole.output), kTrucks - 1) << whole.output;
  const double length = whole.seconds;

  int killedDuringPurchases = 0, killedBeforeAny = 0;
  for (int round = 1; round <= kills; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Round r = MakeRound(round);
    Reset(r.start);
    std::function<bool(const std::string&, double)> killAt;
    if (round % 2) {
      // Anywhere in the run, start-up included.
      double at = std::uniform_real_distribution<double>(0, length)(rng);
      killAt = [at](const std::string&, double t) { return t >= at; };
    } else {
      // Right after the game reported a purchase, when the next writes are under way.
      int after = std::uniform_int_distribution<int>(1, kTrucks - 2)(rng);
      killAt = [after](const std::string& out, double) { return LastBought(out) >= after; };
    }
    auto res = RunGame(db_, WriteScript(r), killAt);
    ASSERT_TRUE(res.killed || res.exitStatus == 0) << res.output;
    EXPECT_EQ(res.output.find("Progress store"), std::string::npos) << res.output;
    int bought = LastBought(res.output);
    (bought > 0 ? killedDuringPurchases : killedBeforeAny)++;
    // Steps known to have returned: the credit and purchase of every reported truck.
    size_t confirmed = size_t(2 * bought);

    // The restart: the store opens clean.
    engine::LogCapture log;
    auto store = engine::Store::Open(db_.string());
    ASSERT_TRUE(store->healthy());
    EXPECT_EQ(log.Count("Progress store"), 0);
    State found{store->GetInt(kCoins, -1), store->GetString(kVehicle, "?"), store->GetInt(kLatest, -1)};
    store.reset();

    std::optional<Candidate> at;
    for (auto& c : Candidates(r))
      if (c.state == found && c.stepsDone >= confirmed) at = c;
    ASSERT_TRUE(at) << "stored " << Show(found) << " after truck " << bought
                           << " was reported: lost, or a value never written\n" << res.output;
    EXPECT_FALSE(at->paidButNotOwned) << "stored " << Show(found) << ": the coins were charged for a truck that is not owned";
  }
  std::printf("%d kills: %d during the purchases, %d before the first purchase was reported; a whole run %.2f s\n",
              kills, killedDuringPurchases, killedBeforeAny, length);
}

}  // namespace
