// The first scene in a window under the worst configuration we can serve: the documents at the web
// client's 1 MiB cap, filled with the longest texts and addresses the pages show (words without end,
// tens of thousands of lines), and eleven pictures at the 16-million-pixel cap (the menu
// advertisement and ten more-games images, each a different address). The run waits for the menu and
// the pictures, then opens the rate and share pop-ups, the more-games page and the exit page, each for
// a second of frames. Beside it, the same run on the publisher's sane documents.
//
// Counters: longest_frame_ms, the main thread's CPU time in its longest frame (stable on a busy
// machine, where wall time is not; every frame but the first few, which compile shaders, and the three
// after each scene load, which any configuration costs), longest_wall_ms the same in wall time, rss_peak_mib
// (the largest resident size seen at any frame), pictures (images that arrived). budget_frame and
// budget_rss are 1 when the run stayed under 50 ms and 300 MiB; a run over either fails with an error.
// Needs a display; run one configuration a process, so the peak is its own:
//   xvfb-run -a -s "-screen 0 1280x720x24" build-release/bench/hostile_config_bench --benchmark_filter=/1
// HOSTILE_TEXT_KIB=N sets the size of each long text (default: what fits in the document cap).
#include <benchmark/benchmark.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/engine.h"
#include "engine/launch_settings.h"
#include "engine/log.h"
#include "engine/store.h"
#include "frontend/desktop.h"
#include "game/core/game_enums.h"
#include "game/promotion/ad_manager.h"
#include "game/promotion/rate_page.h"
#include "game/promotion/share_page.h"
#include "game/promotion/web_view_controller.h"
#include "game/promotion/xml_reader.h"
#include "platform/desktop_app_backend.h"
#include "platform/image_decoder.h"
#include "scenes/scenes.h"
#include "tests/support/local_http_server.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPictures = 10;
constexpr double kFrameBudgetMs = 50;
constexpr double kRssBudgetMib = 300;

// CPU time of the main thread: the frame's own work, whatever else the machine runs.
double ThreadCpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

double RssMib() {
  std::ifstream f("/proc/self/status");
  std::string line;
  while (std::getline(f, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0;
}

std::string ReadConfig(const std::string& name) {
  std::ifstream f(std::string(TRUCK_TEST_DATA) + "/config/" + name, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) text.replace(at, from.size(), to);
  return text;
}

// A picture at the pixel cap that compresses to a few tens of kilobytes, as a hostile server sends.
std::string CapPng() {
  const int w = 4000, h = 4000;
  std::vector<unsigned char> px(size_t(w) * h * 4, 200);
  std::string out;
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size_t(size)); },
      &out, w, h, 4, px.data(), w * 4);
  return out;
}

std::string Png1() {
  unsigned char px[4] = {255, 255, 255, 255};
  std::string out;
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size_t(size)); },
      &out, 1, 1, 4, px, 4);
  return out;
}

size_t TextBytes(size_t fallback) {
  const char* kib = std::getenv("HOSTILE_TEXT_KIB");
  return kib ? size_t(std::atol(kib)) * 1024 : fallback;
}

// Words that never end a line, then lines without words: what costs the text layout most.
std::string LongWords(size_t bytes) { return std::string(bytes, 'W'); }
std::string ManyLines(size_t bytes) {
  std::string s;
  while (s.size() + 6 <= bytes) s += "x&#10;";
  return s;
}
std::string LongAddress(size_t bytes) { return "https://example.com/" + std::string(bytes, 'a'); }

void Serve(testsupport::LocalHttpServer& server, bool worst) {
  const std::string base = server.Url("");
  std::string common = Replace(ReadConfig("allcomman.xml"), "{{BASE}}", base);
  std::string category = Replace(ReadConfig("Driving.xml"), "{{BASE}}", base);
  if (!worst) {
    for (const char* p : {"/img/mg1.png", "/img/mg2.png", "/img/mg3.png", "/img/common_menuad.png"})
      server.Set(p, testsupport::LocalHttpServer::Route{200, Png1(), "image/png"});
  } else {
    const std::string png = CapPng();
    std::string links;
    for (int i = 1; i <= kPictures; ++i) {
      const std::string path = "/img/big" + std::to_string(i) + ".png";
      server.Set(path, testsupport::LocalHttpServer::Route{200, png, "image/png"});
      links += " mgImgLink" + std::to_string(i) + "=\"" + base + path + "\" mgLinkto" + std::to_string(i) +
               "=\"market://details?id=com.studio.g" + std::to_string(i) + "\"";
    }
    server.Set("/img/bigmenuad.png", testsupport::LocalHttpServer::Route{200, png, "image/png"});
    const size_t third = TextBytes(330 * 1024);
    common = "<GameData><PopUpLvls RateInLvls=\"1\" ShareInLvls=\"1\"/><Coins RateCoins=\"1\" ShareCoins=\"1\"/>"
             "<AdType RotationType=\"1_2_3\" RotationRewardType=\"1_2_3\"/><Desc RateDesc=\"" +
             LongWords(third) + "\" ShareDesc=\"" + ManyLines(third) +
             "\"/><Addelay lcaddelay=\"1\" lfaddelay=\"1\" prelfdelay=\"1\" upldelay=\"1\" Addelay=\"45\"/>"
             "<shareLink urlFB=\"" + LongAddress(third / 4) + "\"/><AdIn pages=\"1_2_3_4_5_6\"/><moregames" + links +
             "/></GameData>";
    const size_t half = TextBytes(480 * 1024);
    category = "<games><common mimg=\"" + base + "/img/bigmenuad.png\" linkto=\"" + LongAddress(1000) +
               "\" MgLink=\"" + LongAddress(half) + "\" exitLink=\"" + LongAddress(half) + "\"/></games>";
  }
  server.Set("/cfg/allcomman.xml", common);
  server.Set("/cfg/Driving.xml", category);
}

void BM_FirstSceneUnderConfiguration(benchmark::State& state) {
  if (!frontend::DisplayAvailable()) {
    state.SkipWithError("no display (run under xvfb-run)");
    return;
  }
  const bool worst = state.range(0) != 0;
  testsupport::LocalHttpServer server;
  Serve(server, worst);
  double longest = 0, longestCpu = 0, rss = 0;
  int pictures = 0;
  for (auto _ : state) {
    engine::Launch().configBase = server.Url("/cfg/");
    engine::Engine e;
    const int sink = engine::AddLogSink([](engine::LogLevel l, const std::string& line) {
      if (l != engine::LogLevel::Message || std::getenv("HOSTILE_LOG")) std::fprintf(stderr, "%.300s\n", line.c_str());
    });
    e.SetStore(engine::Store::Open(":memory:"));
    e.store().SetString(game::keys::kIsGotWelcomeGift, "true");
    // Reachability from the network interfaces, as the program has it; no browser is started.
    auto backend = std::make_shared<platform::DesktopAppBackend>();
    backend->startOpener = false;
    e.app().SetBackend(backend);
    scenes::RegisterGameScenes(e);
    e.LoadScene(scenes::kFirstScene);
    e.ApplyPendingLoad();

    platform::SetBackgroundImageDecoding(true);  // as the program does in a window
    frontend::DesktopOptions o;
    o.width = 1280;
    o.height = 720;
    o.sound = false;
    o.vsync = false;
    o.maxSeconds = 1e9;
    o.controlsPath = "/tmp/truckgame-bench-controls.json";
    int frame = 0, step = 0, stepFrames = 0, sceneFrame = 0;
    std::string longestAt, scene;
    double lastCpu = ThreadCpuMs();
    const auto started = Clock::now();
    auto last = started;
    o.perFrame = [&] {
      const auto now = Clock::now();
      const double cpuNow = ThreadCpuMs();
      const double ms = std::chrono::duration<double, std::milli>(now - last).count(), cpu = cpuNow - lastCpu;
      // Frames that built a scene are the game's own cost under any configuration: left out.
      if (e.activeSceneName() != scene) scene = e.activeSceneName(), sceneFrame = frame;
      if (++frame > 5 && frame > sceneFrame + 3) {
        if (cpu > longestCpu) {
          longestCpu = cpu;
          longestAt = "frame " + std::to_string(frame) + " (scene " + scene + ", step " + std::to_string(step) + ")";
        }
        longest = std::max(longest, ms);
      }
      last = now;
      lastCpu = cpuNow;
      rss = std::max(rss, RssMib());
      auto* ad = game::AdManager::instance;
      auto* reader = game::XMLReader::instance;
      auto* web = game::WebViewController::instance;
      if (!ad || !web) return;
      const size_t wanted = worst ? kPictures : 3;
      pictures = int(std::count_if(ad->MgImgList.begin(), ad->MgImgList.end(), [](auto& p) { return p != nullptr; })) +
                 (ad->menuAdImg ? 1 : 0);
      const bool arrived = reader && ad->menuAdImg && ad->MgImgList.size() == wanted && size_t(pictures) == wanted + 1;
      const double waited = std::chrono::duration<double>(now - started).count();
      if (step == 0 && e.activeSceneIndex() == scenes::kMenuScene && (arrived || waited > 60)) step = 1, stepFrames = 0;
      if (step == 0) return;
      if (stepFrames++ < 60) return;  // a second of frames for each page
      stepFrames = 0;
      switch (step++) {
        case 1: ad->ShowRatePopUp(); break;
        case 2:
          if (game::RatePage::instance) game::RatePage::instance->Close();
          ad->ShowSharePopUp();
          break;
        case 3:
          if (game::SharePage::instance) game::SharePage::instance->Close();
          web->ShowMoreGames();
          break;
        case 4:
          web->BackPressedAction();  // hides the more-games page
          web->BackPressedAction();  // shows the exit page
          break;
        default: e.app().Quit();
      }
    };
    frontend::RunDesktop(e, o);
    engine::Launch().configBase.clear();
    engine::RemoveLogSink(sink);
    std::fprintf(stderr, "longest frame at %s; %d frames\n", longestAt.c_str(), frame);
  }
  // Printed too: a run over budget reports an error, and the library then shows no counters.
  std::fprintf(stderr,
               "%s configuration: longest frame %.1f ms of main-thread CPU (%.1f ms wall), peak resident %.1f MiB, "
               "%d pictures\n",
               worst ? "worst" : "publisher's", longestCpu, longest, rss, pictures);
  state.counters["longest_frame_ms"] = longestCpu;
  state.counters["longest_wall_ms"] = longest;
  state.counters["rss_peak_mib"] = rss;
  state.counters["pictures"] = pictures;
  state.counters["budget_frame"] = longestCpu <= kFrameBudgetMs;
  state.counters["budget_rss"] = rss <= kRssBudgetMib;
  if (longestCpu > kFrameBudgetMs || rss > kRssBudgetMib) state.SkipWithError("over the frame or memory budget");
}

}  // namespace

// 0 = the publisher's documents, 1 = the worst configuration.
BENCHMARK(BM_FirstSceneUnderConfiguration)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
