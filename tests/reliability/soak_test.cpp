// Long play: the seeded random player of `truckgame --soak` across the scenes for a few game minutes
// (one seed; TRUCK_SOAK_SECONDS=3600 for the long run, with three): no crash, no sanitizer report, resident memory
// flat after the first minutes, and the stored progress consistent at the end.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <string>

#include "engine/log.h"
#include "engine/store.h"

namespace fs = std::filesystem;

namespace {

struct SoakRun {
  int status = -1;
  std::string out;
  std::map<int, long> rssByMinute;  // game seconds -> VmRSS kB
};

SoakRun RunSoak(const fs::path& store, int seed, int seconds) {
  // ASan's quarantine of freed memory grows the resident size by design; without it, what grows is ours.
  const char* asan = std::getenv("ASAN_OPTIONS");
  std::string env = "ASAN_OPTIONS='" + std::string(asan ? asan : "") + (asan && *asan ? ":" : "") +
                    "quarantine_size_mb=0' ";
  std::string cmd = env + TRUCKGAME_BIN + " --headless --offline --soak --seed " + std::to_string(seed) +
                    " --max-seconds " + std::to_string(seconds) + " --store '" + store.string() + "' 2>&1";
  SoakRun s;
  std::FILE* p = popen(cmd.c_str(), "r");
  char buf[4096];
  while (p && std::fgets(buf, sizeof buf, p)) s.out += buf;
  int st = p ? pclose(p) : -1;
  s.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  static const std::regex line(R"(Soak: (\d+) s, scene .*, \d+ presses, VmRSS (\d+) kB)");
  for (std::sregex_iterator it(s.out.begin(), s.out.end(), line), end; it != end; ++it)
    s.rssByMinute[std::stoi((*it)[1])] = std::stol((*it)[2]);
  return s;
}

class Soak : public ::testing::TestWithParam<int> {};

TEST_P(Soak, RandomPlayerAcrossTheScenes) {
  const char* env = std::getenv("TRUCK_SOAK_SECONDS");
  const int seconds = env ? std::max(180, std::atoi(env)) : 240;
  char tmpl[] = "/tmp/truck-soak-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const fs::path dir = tmpl;
  {
    const int seed = GetParam();
    if (!env && seed > 1) GTEST_SKIP() << "more seeds with TRUCK_SOAK_SECONDS";
    const fs::path store = dir / ("progress" + std::to_string(seed) + ".db");
    SoakRun s = RunSoak(store, seed, seconds);
    ASSERT_EQ(s.status, 0) << s.out.substr(s.out.size() > 6000 ? s.out.size() - 6000 : 0);
    EXPECT_NE(s.out.find("Soak passed: " + std::to_string(seconds) + " s"), std::string::npos);
    for (const char* scene : {"0_MenuScene", "0_LevelSelection", "0_Upgrade", "GamePlay"})
      EXPECT_NE(s.out.find(scene), std::string::npos) << "never reached " << scene;
    EXPECT_EQ(s.out.find("runtime error"), std::string::npos);

    // Flat: from the second game minute on, within a tenth and a few megabytes of where it was.
    ASSERT_TRUE(s.rssByMinute.count(120)) << s.out.substr(0, 2000);
    const long base = s.rssByMinute.at(120);
    std::string curve;
    for (auto& [t, kb] : s.rssByMinute) curve += " " + std::to_string(t) + "s:" + std::to_string(kb / 1024) + "MB";
    for (auto& [t, kb] : s.rssByMinute)
      if (t > 120) { EXPECT_LE(kb, base + base / 10 + 8 * 1024) << "resident memory grew:" << curve; }
    std::printf("seed %d resident memory:%s\n", seed, curve.c_str());

    engine::LogCapture log;
    auto st = engine::Store::Open(store.string());
    EXPECT_TRUE(st->healthy());
    EXPECT_EQ(log.Count("Progress store"), 0);
  }
  fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Seeds, Soak, ::testing::Values(1, 2, 3));

}  // namespace
