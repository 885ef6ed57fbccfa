// The program itself on a progress file cut short or on a full disk: it starts, says so in one line,
// plays on, and never leaves a worse file where a good one was.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "engine/store.h"
#include "game/core/game_enums.h"

namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
void WriteBytes(const fs::path& p, const std::string& b) { std::ofstream(p, std::ios::binary | std::ios::trunc) << b; }

int Count(const std::string& out, const std::string& what) {
  int n = 0;
  for (size_t at = 0; (at = out.find(what, at)) != std::string::npos; ++at) ++n;
  return n;
}

// A garage visit that buys the second truck and checks the result in the running game.
const char* kBuyScript =
    "expect scene 0_Upgrade\n"
    "frames 2\n"
    "set store coins 9000\n"
    "press CarSelectionHandler.NextBtnClicked\n"
    "press CarSelectionHandler.BuyBtnClick\n"
    "expect store coins 6000\n"
    "expect store vehicle \"110000000000000\"\n";

class FileFaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/truck-faults-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    script_ = dir_ / "buy.script";
    WriteBytes(script_, kBuyScript);
  }
  void TearDown() override {
    for (auto& m : mounts_) umount2(m.c_str(), MNT_DETACH);
    fs::remove_all(dir_);
  }
  void MakeGoodFile(const fs::path& p) {
    auto s = engine::Store::Open(p.string());
    s->SetInt(game::keys::kCoins, 4200);
    s->SetString(game::keys::kVehicle, "100000000000000");
    s->SetInt(game::keys::kLevels, 2);
    for (int i = 0; i < 40; ++i) s->SetString("filler" + std::to_string(i), std::string(300, char('a' + i % 26)));
    ASSERT_TRUE(s->healthy());
  }
  std::pair<int, std::string> RunGame(const fs::path& store) {
    std::string cmd = std::string(TRUCKGAME_BIN) + " --headless --offline --scene 0_Upgrade --max-seconds 5 --store '" +
                      store.string() + "' --script '" + script_.string() + "' 2>&1";
    std::FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    while (p && std::fgets(buf, sizeof buf, p)) out += buf;
    int status = p ? pclose(p) : -1;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
  }
  std::vector<fs::path> Aside(const fs::path& in) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(in)) {
      auto n = e.path().filename().string();
      if (n.starts_with("progress.db.corrupt-") && !n.ends_with("-wal") && !n.ends_with("-shm")) out.push_back(e.path());
    }
    return out;
  }

  fs::path dir_, script_;
  std::vector<fs::path> mounts_;
};

// Cut anywhere: the game plays the garage visit, and the file it leaves either still holds the good
// values or the cut one was kept aside for a look.
TEST_F(FileFaultsTest, TruncatedFileAtRandomLengths) {
  fs::path good = dir_ / "good.db";
  MakeGoodFile(good);
  const std::string bytes = ReadBytes(good);
  std::mt19937 rng(4242);
  for (int k = 0; k < 6; ++k) {
    size_t len = std::uniform_int_distribution<size_t>(1, bytes.size() - 1)(rng);
    SCOPED_TRACE("cut at " + std::to_string(len) + " of " + std::to_string(bytes.size()));
    fs::path d = dir_ / ("cut" + std::to_string(k));
    fs::create_directories(d);
    WriteBytes(d / "progress.db", bytes.substr(0, len));
    auto [status, out] = RunGame(d / "progress.db");
    EXPECT_EQ(status, 0) << out;
    EXPECT_LE(Count(out, "Progress store"), 1) << out;
    auto aside = Aside(d);
    auto s = engine::Store::Open((d / "progress.db").string());
    EXPECT_TRUE(s->healthy());
    if (aside.empty()) {
      // Opened as it was: what the run bought is there, next to the values it did not touch.
      EXPECT_EQ(s->GetInt(game::keys::kCoins, 0), 6000);
      EXPECT_EQ(s->GetInt(game::keys::kLevels, 1), 2);
    } else {
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_EQ(ReadBytes(aside[0]), bytes.substr(0, len));
      EXPECT_EQ(Count(out, "Progress store"), 1) << out;
      EXPECT_EQ(s->GetInt(game::keys::kCoins, 0), 6000);
    }
  }
}

// The disk is full before the game starts: it reads the good progress, plays the visit with its
// writes in memory, says so once, and the good file is still whole once space is freed.
TEST_F(FileFaultsTest, FullDiskThroughTheProgram) {
  if (geteuid() != 0) GTEST_SKIP() << "a size-limited file system needs root";
  // A private mount namespace, inherited by the game we start: nothing reaches the machine's mounts.
  static const bool privateNs =
      unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  if (!privateNs) GTEST_SKIP() << "no private mount namespace here";
  fs::path small = dir_ / "small";
  fs::create_directories(small);
  if (mount("tmpfs", small.c_str(), "tmpfs", 0, "size=1m,mode=0755") != 0) GTEST_SKIP() << "cannot mount a tmpfs";
  mounts_.push_back(small);
  fs::path file = small / "progress.db";
  MakeGoodFile(file);
  {
    std::ofstream f(small / "filler", std::ios::binary);
    std::string block(4096, 'f');
    while (f.write(block.data(), block.size()) && f.flush()) {
    }
  }
  auto [status, out] = RunGame(file);
  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(Count(out, "Progress store"), 1) << out;
  EXPECT_TRUE(Aside(small).empty());
  fs::remove(small / "filler");
  auto s = engine::Store::Open(file.string());
  EXPECT_TRUE(s->healthy());
  EXPECT_EQ(s->GetInt(game::keys::kLevels, 1), 2);
  // Either the run's purchase landed whole before the disk refused, or the good values are as they were.
  int32_t coins = s->GetInt(game::keys::kCoins, 0);
  EXPECT_TRUE(coins == 4200 || coins == 6000) << coins;
  EXPECT_EQ(s->GetString("filler39", ""), std::string(300, 'n'));
}

}  // namespace
