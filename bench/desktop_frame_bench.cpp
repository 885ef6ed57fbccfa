// Frames per second of the desktop window at 1280 x 720 on a busy frame (rain, traffic, trees, HUD,
// mirror and minimap cameras), and the share of each frame in logic, physics and rendering (printed as
// the fps-report line). Needs a display; under Xvfb it measures Mesa's software renderer:
//   xvfb-run -s "-screen 0 1280x720x24" build-release/bench/desktop_frame_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "frontend/desktop.h"
#include "frontend/showcase_scene.h"

static void BM_DesktopFrame(benchmark::State& state) {
  if (!frontend::DisplayAvailable()) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  engine::Engine e;
  frontend::ShowcaseOptions so{.rain = state.range(0) != 0, .hud = state.range(3) != 0, .traffic = int(state.range(1)),
                               .trees = int(state.range(2))};
  e.RegisterScene("Busy", 0, [so](engine::Engine& en) { frontend::BuildShowcaseScene(en, so); });
  e.LoadScene(0);
  e.ApplyPendingLoad();
  frontend::DesktopOptions o;
  o.width = 1280;
  o.height = 720;
  o.sound = false;
  o.vsync = false;
  o.fpsReport = true;
  o.maxSeconds = 1e9;
  o.controlsPath = "/tmp/truckgame-bench-controls.json";
  o.perFrame = [&] {
    if (!state.KeepRunning()) e.app().Quit();
  };
  // The report is a log line; this program has no log printer of its own.
  int sink = engine::AddLogSink([](engine::LogLevel, const std::string& line) {
    if (line.rfind("fps-report:", 0) == 0) std::printf("%s\n", line.c_str());
  });
  frontend::RunDesktop(e, o);
  engine::RemoveLogSink(sink);
}
// rain, traffic vehicles, trees, interface
BENCHMARK(BM_DesktopFrame)->Args({1, 30, 200, 1})->Args({0, 0, 40, 0})->Unit(benchmark::kMillisecond)->MinTime(3.0);

BENCHMARK_MAIN();
