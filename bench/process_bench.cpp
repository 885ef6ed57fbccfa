// Whole-process figures of the truckgame program, each run as a child process of this benchmark:
// start-up to the main menu, peak resident memory, autopilot speed and desktop frames per second.
//
//   build-release/bench/process_bench --benchmark_counters_tabular=true
//
// Environment: TRUCKGAME (program path; default the build's), BUSIEST_LEVEL (default 15), XVFB
// (default Xvfb on PATH; the desktop figures are skipped without it).
//
// Counters:
//   StartupLocal    menu_ms median and p99 from spawn to "------ OnSceneLoaded 0_MenuScene", with a
//                   local configuration server on 127.0.0.1 answering at once (returning player: the
//                   welcome gift taken) and frames of 0.1 ms; from_xml = share of runs the menu
//                   advertisement opened the menu (1) rather than the 8 s fallback; budget_300ms.
//   StartupOffline  wait_ms: spawn to "------OpenMenuScene", the start of the 8 s fallback wait (the
//                   wait itself is excluded), with --offline.
//   Journey         rss_mib (peak resident, the child's ru_maxrss) of --headless --autopilot --levels 15 --seed 12345,
//                   levels completed, speed_x = game seconds per wall second; budgets 150 MiB and 200x.
//   AutopilotLevel/N  speed_x of --headless --autopilot --level N, the whole process.
//   cpu_speed_x     (both) game seconds per second of the child's CPU time, steadier on a busy machine.
//   Desktop         fps (the frontend's --fps-report) at 1280x720 under Xvfb in the busiest level and the
//                   window process's rss_mib; budget 400 MiB. Desktop/0 is a first run (the welcome
//                   gift's pop-up shades the level), Desktop/1 a returning player; goal 60 fps.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/store.h"
#include "scenes/publisher_settings.h"
#include "tests/support/local_http_server.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::string Program() {
  const char* p = getenv("TRUCKGAME");
  return p ? p : TRUCKGAME_BIN;
}
// Runs that drive levels name their seed: without one the game seeds from the clock, and the seed picks
// the traffic's models and so the journey's length and cost. 12345 was the game's own seed before.
constexpr const char* kSeed = "12345";
int BusiestLevel() {
  const char* p = getenv("BUSIEST_LEVEL");
  return p ? atoi(p) : 15;
}

struct Line {
  double ms;  // wall milliseconds since spawn
  std::string text;
};

struct ChildRun {
  std::vector<Line> lines;
  double wallSeconds = 0;
  double maxRssMiB = 0;
  double cpuSeconds = 0;  // the child's user + system time: steadier than wall time on a busy machine
  int status = -1;
  bool stopped = false;  // ended by us when the stop line came
};

// Spawns the program with args, reads its standard output line by line, and sends SIGTERM when a
// line containing stopAt comes (empty: runs to its end) or after timeoutSeconds.
ChildRun Run(const std::vector<std::string>& args, const std::string& stopAt, double timeoutSeconds,
             const std::vector<std::string>& extraEnv = {}) {
  ChildRun r;
  int fds[2];
  if (pipe(fds) != 0) return r;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclose(&fa, fds[0]);
  std::vector<std::string> envs;
  for (char** e = environ; *e; ++e) envs.emplace_back(*e);
  for (auto& e : extraEnv) envs.push_back(e);
  std::vector<char*> argv, envp;
  for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  for (auto& e : envs) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  auto t0 = Clock::now();
  pid_t pid;
  int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return r;
  }
  auto ms = [&] { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); };
  FILE* in = fdopen(fds[0], "r");
  char buf[4096];
  // A watchdog: the read blocks, so a timer thread ends a child that runs past the limit.
  std::atomic<bool> done{false};
  std::thread watchdog([&] {
    while (!done && ms() < timeoutSeconds * 1000) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!done) kill(pid, SIGTERM);
  });
  while (fgets(buf, sizeof buf, in)) {
    std::string text(buf);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    r.lines.push_back({ms(), text});
    if (!stopAt.empty() && text.find(stopAt) != std::string::npos && !r.stopped) {
      r.stopped = true;
      kill(pid, SIGTERM);
    }
  }
  fclose(in);
  struct rusage ru {};
  wait4(pid, &r.status, 0, &ru);
  r.wallSeconds = ms() / 1000;
  done = true;
  watchdog.join();
  r.maxRssMiB = double(ru.ru_maxrss) / 1024;  // KiB on Linux
  r.cpuSeconds = double(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) + double(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
  return r;
}

std::optional<double> MsOf(const ChildRun& r, const std::string& text) {
  for (auto& l : r.lines)
    if (l.text.find(text) != std::string::npos) return l.ms;
  return std::nullopt;
}
bool Has(const ChildRun& r, const std::string& text) { return MsOf(r, text).has_value(); }

// The game time of the last "[t] ..." line (--log-time).
double LastGameTime(const ChildRun& r) {
  double t = 0;
  for (auto& l : r.lines)
    if (l.text.size() > 2 && l.text[0] == '[') t = std::max(t, atof(l.text.c_str() + 1));
  return t;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}
double P99(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, size_t(double(v.size()) * 0.99))];
}

// A scratch folder with a progress store of a returning player (the welcome gift taken), so start-up
// goes straight for the menu.
struct ScratchStore {
  std::string dir, path;
  explicit ScratchStore(bool returning = true) {
    char tmpl[] = "/tmp/bench-process-XXXXXX";
    dir = mkdtemp(tmpl);
    path = dir + "/progress.db";
    if (returning) engine::Store::Open(path)->SetString("IsGotWelcomeGift", "true");
  }
  ~ScratchStore() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

const unsigned char kPixel[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
                                0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00,
                                0x00, 0x90, 0x77, 0x53, 0xde, 0x00, 0x00, 0x00, 0x0c, 0x49, 0x44, 0x41, 0x54, 0x08,
                                0xd7, 0x63, 0xf8, 0xff, 0xff, 0x3f, 0x00, 0x05, 0xfe, 0x02, 0xfe, 0xdc, 0xcc, 0x59,
                                0xe7, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// The configuration documents of tests/data/config/ on a local server, addresses pointed at it and
// the app element given the game's own package, as the configuration tests serve them.
struct ConfigServer {
  testsupport::LocalHttpServer server;
  ConfigServer() {
    for (const char* name : {"allcomman.xml", "Driving.xml"}) server.Set(std::string("/cfg/") + name, Doc(name));
    std::string png((const char*)kPixel, sizeof kPixel);
    for (const char* img : {"/img/menuad.png", "/img/common_menuad.png"})
      server.Set(img, testsupport::LocalHttpServer::Route{200, png, "image/png"});
  }
  std::string Doc(const std::string& name) {
    std::ifstream f(std::string(TRUCK_TEST_DATA) + "/config/" + name, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    std::string text = ss.str();
    for (size_t at; (at = text.find("{{BASE}}")) != std::string::npos;) text.replace(at, 8, server.Url(""));
    const std::string own = scenes::Publisher().packageName;
    for (size_t at = 0; (at = text.find("com.studio.truckgame", at)) != std::string::npos; at += own.size())
      text.replace(at, 20, own);
    return text;
  }
};

constexpr const char* kMenuLoaded = "------ OnSceneLoaded 0_MenuScene";

void BM_StartupLocal(benchmark::State& state) {
  ConfigServer cfg;
  std::vector<double> ms;
  int fromXml = 0;
  for (auto _ : state) {
    ScratchStore store;
    // The headless loop does not wait for the clock: at 1/60 s a frame the 8 s fallback runs out in a
    // few wall milliseconds, before any answer. Frames of 0.1 ms keep game time near wall time, so the
    // menu advertisement's path is the one measured.
    auto r = Run({Program(), "--headless", "--frame-time", "0.0001", "--config-base", cfg.server.Url("/cfg/"),
                  "--store", store.path},
                 kMenuLoaded, 10);
    auto t = MsOf(r, kMenuLoaded);
    if (!t) {
      state.SkipWithError("the menu did not open");
      return;
    }
    state.SetIterationTime(*t / 1000);
    ms.push_back(*t);
    fromXml += Has(r, "IsFromXml=True");
  }
  state.counters["menu_ms"] = Median(ms);
  state.counters["p99_ms"] = P99(ms);
  state.counters["from_xml"] = double(fromXml) / double(ms.size());
  state.counters["budget_300ms"] = Median(ms) < 300;
}

void BM_StartupOffline(benchmark::State& state) {
  std::vector<double> ms;
  for (auto _ : state) {
    ScratchStore store;
    auto r = Run({Program(), "--headless", "--offline", "--store", store.path}, "------OpenMenuScene", 10);
    auto t = MsOf(r, "------OpenMenuScene");
    if (!t) {
      state.SkipWithError("no start of the menu wait");
      return;
    }
    state.SetIterationTime(*t / 1000);
    ms.push_back(*t);
  }
  state.counters["wait_ms"] = Median(ms);
  state.counters["p99_ms"] = P99(ms);
  state.counters["budget_300ms"] = Median(ms) < 300;
}

void BM_Journey(benchmark::State& state) {
  for (auto _ : state) {
    ScratchStore store(false);
    auto r = Run({Program(), "--headless", "--offline", "--autopilot", "--levels", "15", "--seed", kSeed, "--log-time", "--store",
                  store.path},
                 "", 600);
    state.SetIterationTime(r.wallSeconds);
    double game = LastGameTime(r);
    int completed = 0;  // from the journey's last line: "... N of 15 levels completed ..."
    for (auto& l : r.lines)
      if (auto at = l.text.find(" of 15 levels completed"); at != std::string::npos) {
        size_t from = l.text.rfind(' ', at - 1);
        completed = atoi(l.text.c_str() + (from == std::string::npos ? 0 : from + 1));
      }
    state.counters["rss_mib"] = r.maxRssMiB;
    state.counters["levels"] = completed;
    state.counters["game_s"] = game;
    state.counters["speed_x"] = game / std::max(r.wallSeconds, 1e-9);
    state.counters["cpu_speed_x"] = game / std::max(r.cpuSeconds, 1e-9);
    state.counters["budget_150mib"] = r.maxRssMiB < 150;
    state.counters["budget_200x"] = completed == 15 && game / r.wallSeconds >= 200;
    if (!r.lines.empty()) state.SetLabel(r.lines.back().text.substr(0, 100));
  }
}

void BM_AutopilotLevel(benchmark::State& state) {
  int level = int(state.range(0));
  for (auto _ : state) {
    ScratchStore store(false);
    auto r = Run({Program(), "--headless", "--offline", "--autopilot", "--level", std::to_string(level), "--seed", kSeed, "--log-time",
                  "--store", store.path},
                 "", 300);
    if (!Has(r, "autopilot: level")) {
      state.SkipWithError("no autopilot in this build");
      return;
    }
    state.SetIterationTime(r.wallSeconds);
    double game = LastGameTime(r);
    state.counters["game_s"] = game;
    state.counters["speed_x"] = game / std::max(r.wallSeconds, 1e-9);
    state.counters["cpu_speed_x"] = game / std::max(r.cpuSeconds, 1e-9);
    state.counters["complete"] = Has(r, "complete, finish at");
    state.counters["rss_mib"] = r.maxRssMiB;
  }
}

// Xvfb on a free display number for the desktop runs.
struct VirtualDisplay {
  pid_t pid = -1;
  std::string name;
  VirtualDisplay() {
    const char* xvfb = getenv("XVFB");
    std::string prog = xvfb ? xvfb : "/usr/bin/Xvfb";
    if (access(prog.c_str(), X_OK) != 0) return;
    for (int n = 90; n < 110; ++n) {
      if (access(("/tmp/.X11-unix/X" + std::to_string(n)).c_str(), F_OK) == 0) continue;
      std::string disp = ":" + std::to_string(n);
      std::vector<std::string> args = {prog, disp, "-screen", "0", "1280x720x24", "-nolisten", "tcp"};
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      posix_spawn_file_actions_t fa;
      posix_spawn_file_actions_init(&fa);
      posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
      int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
      posix_spawn_file_actions_destroy(&fa);
      if (rc != 0) return;
      for (int i = 0; i < 200; ++i) {  // up to 2 s for its socket
        if (access(("/tmp/.X11-unix/X" + std::to_string(n)).c_str(), F_OK) == 0) {
          name = disp;
          return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      return;
    }
  }
  ~VirtualDisplay() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
};

void BM_Desktop(benchmark::State& state) {
  VirtualDisplay display;
  if (display.name.empty()) {
    state.SkipWithError("no Xvfb");
    return;
  }
  for (auto _ : state) {
    // 0: a first run, where the welcome gift's pop-up shades the whole level; 1: a returning player.
    ScratchStore store(state.range(0) == 1);
    const std::vector<std::string> env = {"DISPLAY=" + display.name, "SDL_AUDIODRIVER=dummy"};
    auto r = Run({Program(), "--offline", "--fps-report", "--autopilot", "--level", std::to_string(BusiestLevel()),
                  "--max-seconds", "20", "--seed", kSeed, "--store", store.path},
                 "", 120, env);
    bool inLevel = Has(r, "autopilot: ") && !Has(r, "autopilot not available");
    if (!inLevel)  // a build without the autopilot: the start-up and menu scenes instead, marked so
      r = Run({Program(), "--offline", "--fps-report", "--max-seconds", "20", "--store", store.path}, "", 120, env);
    state.SetIterationTime(r.wallSeconds);
    std::string report;
    for (auto& l : r.lines)
      if (l.text.rfind("fps-report:", 0) == 0 && l.text.find(" frames, ") != std::string::npos) report = l.text;
    if (report.empty()) {
      state.SkipWithError("no fps report");
      return;
    }
    // "fps-report: N frames, F fps (median frame M ms, ..."
    double fps = 0, median = 0;
    std::sscanf(report.c_str(), "fps-report: %*d frames, %lf fps (median frame %lf ms", &fps, &median);
    state.counters["fps"] = fps;
    state.counters["median_frame_ms"] = median;
    state.counters["rss_mib"] = r.maxRssMiB;
    state.counters["budget_400mib"] = r.maxRssMiB < 400;
    state.counters["in_level"] = inLevel;
    state.SetLabel(report.substr(12, 90));
    // The second line splits the frame and counts the draw calls.
    for (auto& l : r.lines)
      if (l.text.rfind("fps-report: per frame", 0) == 0) {
        std::printf("Desktop/%d %s\n", int(state.range(0)), l.text.c_str());
        break;
      }
  }
}

}  // namespace

// Process runs are few and long: each benchmark fixes its own count, whatever --benchmark_repetitions says.
BENCHMARK(BM_StartupLocal)->UseManualTime()->Iterations(20)->Repetitions(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupOffline)->UseManualTime()->Iterations(20)->Repetitions(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Journey)->UseManualTime()->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutopilotLevel)->DenseRange(1, 15)->UseManualTime()->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Desktop)->Arg(0)->Arg(1)->UseManualTime()->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
