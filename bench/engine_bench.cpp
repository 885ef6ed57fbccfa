// The engine's own costs: one headless frame (empty, and busy), a store set and get on a real file, and
// the level-complete page's coin credit (read the coins, add the run's total, store it, log it) on
// the same kind of file.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/engine.h"
#include "engine/store.h"
#include "game/core/game_enums.h"
#include "game/results/level_complete.h"

using namespace engine;

namespace {

constexpr double kDt = 1.0 / 60;

struct PerFrame : Component {
  float acc = 0;
  void Update() override { acc += Time::deltaTime(); }
};

struct Ticker : Component {
  int ticks = 0;
  Task Tick() {
    for (;;) {
      co_await WaitSeconds(0.05);
      ++ticks;
    }
  }
};

void BM_FrameEmptyScene(benchmark::State& state) {
  Engine e;
  e.Frame(kDt);
  for (auto _ : state) e.Frame(kDt);
}
BENCHMARK(BM_FrameEmptyScene);

// 1,000 objects with a per-frame step, in a shallow tree as scenes have them (ten groups of a
// hundred, under one root), and 200 timed steps running.
void BM_FrameThousandObjects(benchmark::State& state) {
  Engine e;
  auto* root = e.CreateObject("Level");
  GameObject* group = nullptr;
  for (int i = 0; i < 1000; ++i) {
    if (i % 100 == 0) group = e.CreateObject("Group" + std::to_string(i / 100), root);
    auto* o = e.CreateObject("Obj" + std::to_string(i), group);
    o->AddComponent<PerFrame>();
    if (i % 5 == 0) {
      auto* t = o->AddComponent<Ticker>();
      t->StartCoroutine(t->Tick());
    }
  }
  e.Frame(kDt);
  if (e.scheduler().runningCount() != 200) state.SkipWithError("expected 200 timed steps");
  for (auto _ : state) e.Frame(kDt);
}
BENCHMARK(BM_FrameThousandObjects);

class StoreFile {
 public:
  StoreFile() {
    // Under the build tree's disk, not a memory file system: the sync is part of the cost.
    char tmpl[] = "bench-store-XXXXXX";
    dir_ = mkdtemp(tmpl);
    store_ = Store::Open(dir_ + "/progress.db");
  }
  ~StoreFile() {
    store_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  Store& store() { return *store_; }

 private:
  std::string dir_;
  std::unique_ptr<Store> store_;
};

void BM_StoreSetInt(benchmark::State& state) {
  StoreFile f;
  int32_t v = 0;
  for (auto _ : state) f.store().SetInt("coins", ++v);
  if (!f.store().healthy()) state.SkipWithError("store not healthy");
}
BENCHMARK(BM_StoreSetInt)->Unit(benchmark::kMicrosecond);

void BM_StoreGetInt(benchmark::State& state) {
  StoreFile f;
  for (int i = 0; i < 30; ++i) f.store().SetInt("key" + std::to_string(i), i);
  f.store().SetInt("coins", 42);
  int64_t sum = 0;
  for (auto _ : state) benchmark::DoNotOptimize(sum += f.store().GetInt("coins", 0));
}
BENCHMARK(BM_StoreGetInt);

// One credit per page visit: each iteration gets a fresh page component (made outside the timing), as
// the player reaching the page again would, and times UpdateTotalCoins on the engine's file store.
void BM_LevelCompleteCredit(benchmark::State& state) {
  Engine e;
  char tmpl[] = "bench-credit-XXXXXX";
  std::string dir = mkdtemp(tmpl);
  e.SetStore(Store::Open(dir + "/progress.db"));
  game::GameEnums::SetTotalCoins(0);
  auto* page = e.CreateObject("LevelCompletePage");
  int64_t credited = 0;
  for (auto _ : state) {
    auto* lc = page->AddComponent<game::LevelComplete>();
    lc->totalScoreVal = 1500;
    auto t0 = std::chrono::steady_clock::now();
    lc->UpdateTotalCoins();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    credited += 1500;
    e.Destroy(page);
    e.Frame(kDt);  // frees it, outside the timing
    page = e.CreateObject("LevelCompletePage");
  }
  if (game::GameEnums::TotalCoins() != int32_t(std::min<int64_t>(credited, INT32_MAX)))
    state.SkipWithError("credit lost");
  e.SetStore(nullptr);
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_LevelCompleteCredit)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
