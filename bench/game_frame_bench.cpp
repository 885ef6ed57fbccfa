// Frames of the real game: the play scene of a level as the program builds it (first scene, persistent
// objects, the level's content and traffic), driven by the autopilot, headless and in a window. Each
// run waits until the trailer is coupled and 2 s more, then measures 20 s of driving frame by frame.
//
//   build-release/bench/game_frame_bench --benchmark_counters_tabular=true
//   xvfb-run -a -s "-screen 0 1280x720x24" build-release/bench/game_frame_bench   # the window runs too
//
// Counters (per frame):
//   allocs_per_frame     operator new calls, mean over the measured frames (Bullet's malloc and the
//                        GL driver's are not counted: see alloc_counter.h)
//   allocs_median, allocs_max   the same, median and largest frame
//   allocating_frames    share of the frames that allocated at all (events, log lines)
//   allocs_in_physics    mean of the fixed-step phase's (headless only)
//   median_us            whole frame (window: logic, render, swap and sound)
//   budget_0_allocs      1 when the median frame allocates nothing
// Headless/N is level N with --headless; Window/N the same in a 1280x720 window (skipped without a
// display). GAME_FRAME_BENCH_TRACE=1 prints, after each run, the call stacks that allocated in the
// measured frames, most frequent first (build with -g and resolve with addr2line).
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "app/autopilot.h"
#include "app/demo_scene.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/store.h"
#include "frontend/desktop.h"
#include "platform/desktop_app_backend.h"
#include "scenes/scenes.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kDt = 1.0 / 60;
constexpr int kSettleFrames = 120;
constexpr int kFrames = 1200;
constexpr double kGiveUpSeconds = 120;  // game time to wait for the coupling

// The program's start-up (app::Main) for an offline returning player on a store in memory.
struct Game {
  engine::Engine e;
  std::unique_ptr<app::Autopilot> pilot;
  bool coupled = false;
  int sink;

  explicit Game(int level) {
    e.app().SetReachabilityOverride(engine::NetworkReachability::NotReachable);
    auto store = engine::Store::Open(":memory:");
    store->SetString("IsGotWelcomeGift", "true");
    e.SetStore(std::move(store));
    e.app().SetBackend(std::make_shared<platform::DesktopAppBackend>());
    app::RegisterDemoScene(e);
    scenes::RegisterGameScenes(e);
    app::KeepDemoScene(e);
    sink = engine::AddLogSink([this](engine::LogLevel, const std::string& line) {
      if (line.find("autopilot: trailer coupled") != std::string::npos) coupled = true;
    });
    e.LoadScene(scenes::kFirstScene);
    e.ApplyPendingLoad();
    pilot = std::make_unique<app::Autopilot>(e, level);
  }
  ~Game() { engine::RemoveLogSink(sink); }
  // Frames to run before measuring: -1 while waiting for the coupling.
  int settle = -1;
  bool Ready() {
    if (settle < 0 && coupled) settle = kSettleFrames;
    return settle == 0;
  }
  bool Failed() const { return pilot->Done() || (!coupled && e.time().time > kGiveUpSeconds); }
};

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Figures {
  std::vector<double> allocs, micros;
  double physicsAllocs = 0;
  void Report(benchmark::State& state) const {
    double sum = 0, max = 0, allocating = 0;
    for (double a : allocs) {
      sum += a;
      max = std::max(max, a);
      allocating += a > 0;
    }
    double n = std::max<double>(1, double(allocs.size()));
    state.counters["allocs_per_frame"] = sum / n;
    state.counters["allocs_median"] = Median(allocs);
    state.counters["allocs_max"] = max;
    state.counters["allocating_frames"] = allocating / n;
    state.counters["median_us"] = Median(micros);
    state.counters["budget_0_allocs"] = Median(allocs) == 0;
  }
};

void TraceBegin() {
  if (getenv("GAME_FRAME_BENCH_TRACE")) bench::StackTally(true);
}
void TraceEnd() {
  if (!getenv("GAME_FRAME_BENCH_TRACE")) return;
  bench::StackTally(false);
  bench::PrintStackTally(40);
}

void BM_Headless(benchmark::State& state) {
  Game g(int(state.range(0)));
  uint64_t pilotAllocs = 0;  // the autopilot stands in for the player: its own are not the game's
  g.e.SetInputHook([&] {
    uint64_t a = bench::Allocs();
    g.pilot->Step();
    pilotAllocs += bench::Allocs() - a;
  });
  while (!g.Ready()) {
    if (g.Failed()) {
      state.SkipWithError("the autopilot did not couple the trailer");
      return;
    }
    g.e.Frame(kDt);
    if (g.settle > 0) --g.settle;
  }
  Figures f;
  f.allocs.reserve(kFrames);
  f.micros.reserve(kFrames);
  engine::FramePhaseTimes phases;
  phases.counter = &bench::Allocs;
  g.e.SetPhaseTimes(&phases);
  TraceBegin();
  for (auto _ : state) {
    uint64_t a0 = bench::Allocs(), p0 = pilotAllocs;
    auto t0 = Clock::now();
    g.e.Frame(kDt);
    double s = std::chrono::duration<double>(Clock::now() - t0).count();
    f.allocs.push_back(double(bench::Allocs() - a0 - (pilotAllocs - p0)));
    state.SetIterationTime(s);
    f.micros.push_back(s * 1e6);
  }
  TraceEnd();
  g.e.SetPhaseTimes(nullptr);
  g.e.SetInputHook(nullptr);
  if (g.pilot->Done() && !g.pilot->result().levelComplete) state.SkipWithError("the autopilot failed while measured");
  f.Report(state);
  state.counters["allocs_in_physics"] =
      double(phases.counted[engine::FramePhaseTimes::kFixedSteps]) / double(std::max<int64_t>(1, phases.frames));
}

// The window: one frame runs from one perFrame call to the next (input, logic, render, swap, sound).
void BM_Window(benchmark::State& state) {
  if (!frontend::DisplayAvailable()) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  Game g(int(state.range(0)));
  Figures f;
  f.allocs.reserve(kFrames);
  f.micros.reserve(kFrames);
  bool measuring = false, failed = false;
  uint64_t a0 = 0;
  auto t0 = Clock::now();
  frontend::DesktopOptions o;
  o.width = 1280;
  o.height = 720;
  o.vsync = false;
  o.fixedFrameTime = kDt;
  o.controlsPath = "/tmp/truckgame-bench-controls.json";
  o.playSceneName = scenes::kPlaySceneName;
  o.perFrame = [&] {
    uint64_t a = bench::Allocs();
    auto t = Clock::now();
    if (measuring) {
      f.allocs.push_back(double(a - a0));
      f.micros.push_back(std::chrono::duration<double>(t - t0).count() * 1e6);
    }
    if (!measuring && g.Failed()) failed = true;
    if (failed || (measuring && !state.KeepRunning())) {
      g.e.app().Quit();
      return;
    }
    if (!measuring && g.Ready()) {
      measuring = true;
      TraceBegin();
      if (!state.KeepRunning()) g.e.app().Quit();
    }
    if (g.settle > 0) --g.settle;
    g.pilot->Step();
    a0 = bench::Allocs();
    t0 = Clock::now();
  };
  frontend::RunDesktop(g.e, o);
  TraceEnd();
  if (failed) {
    state.SkipWithError("the autopilot did not couple the trailer");
    return;
  }
  f.Report(state);
}

}  // namespace

// One run each: a run is a level up to its coupling, and the counts hardly move between runs.
BENCHMARK(BM_Headless)->Arg(1)->Arg(8)->Arg(15)->UseManualTime()->Iterations(kFrames)->Repetitions(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Window)->Arg(15)->Iterations(kFrames)->Repetitions(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
