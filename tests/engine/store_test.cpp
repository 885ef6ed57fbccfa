// The progress store on real SQLite files: defaults, restarts, crashes, damaged files and disks that
// refuse to write.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/store.h"
#include "game/core/game_enums.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// Lines the store logged about itself.
int StoreLines(const LogCapture& log) { return log.Count("Progress store"); }

// A private tmpfs, sized or remounted read-only, for disks that refuse writes even to root (CI runs as
// root, where file modes do not stop a write). Unmounted when it goes.
class TinyFs {
 public:
  // nullopt when this machine cannot mount (no privilege): the caller skips.
  static std::optional<std::string> Mount(const fs::path& dir, const std::string& size) {
    // Our own mount namespace: nothing leaks to the machine even if the test dies.
    static const bool privateNs = unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    (void)privateNs;
    fs::create_directories(dir);
    std::string opts = "size=" + size + ",mode=0755";
    if (mount("tmpfs", dir.c_str(), "tmpfs", 0, opts.c_str()) != 0) return std::nullopt;
    return dir.string();
  }
  static bool RemountReadOnly(const fs::path& dir) {
    return mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }
  static void Unmount(const fs::path& dir) { umount2(dir.c_str(), MNT_DETACH); }
};

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/truck-store-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    db_ = dir_ / "progress.db";
  }
  void TearDown() override {
    for (auto& m : mounts_) TinyFs::Unmount(m);
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }

  // A closed database holding a few values of each kind (the WAL is folded into the file on close).
  void MakeGoodFile(const fs::path& p) {
    auto s = Store::Open(p);
    ASSERT_TRUE(s->healthy());
    s->SetInt(game::keys::kCoins, 4200);
    s->SetString(game::keys::kVehicle, "110000000000001");
    s->SetInt(game::keys::kLevels, 7);
    // Enough data for several pages, so truncations cut through real content.
    for (int i = 0; i < 40; ++i) s->SetString("filler" + std::to_string(i), std::string(300, char('a' + i % 26)));
  }
  void ExpectGoodValues(Store& s) {
    EXPECT_EQ(s.GetInt(game::keys::kCoins, 0), 4200);
    EXPECT_EQ(s.GetString(game::keys::kVehicle, ""), "110000000000001");
    EXPECT_EQ(s.GetInt(game::keys::kLevels, 1), 7);
  }
  std::vector<fs::path> AsideFiles(std::optional<fs::path> in = {}) const {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(in.value_or(dir_)))
      if (e.path().filename().string().starts_with("progress.db.corrupt-") &&
          !e.path().filename().string().ends_with("-wal"))
        out.push_back(e.path());
    return out;
  }
  // A folder on which every write fails: a read-only tmpfs as root, mode 0555 otherwise.
  bool MakeUnwritable(const fs::path& d, const std::function<void()>& fill) {
    if (geteuid() != 0) {
      fs::create_directories(d);
      fill();
      fs::permissions(d, fs::perms::owner_read | fs::perms::owner_exec);
      for (auto& e : fs::directory_iterator(d)) fs::permissions(e.path(), fs::perms::owner_read);
      return true;
    }
    if (!TinyFs::Mount(d, "4m")) return false;
    mounts_.push_back(d);
    fill();
    return TinyFs::RemountReadOnly(d);
  }

  fs::path dir_, db_;
  std::vector<fs::path> mounts_;
};

TEST_F(StoreTest, FreshStoreReadsTheProgressDefaults) {
  Engine e;
  e.SetStore(Store::Open(db_));
  game::GameEnums::ResetProcessState();
  EXPECT_EQ(game::GameEnums::TotalCoins(), 0);
  EXPECT_EQ(game::GameEnums::VehiclesUnlocked(), "1" + std::string(14, '0'));  // 15 trucks, the first owned
  EXPECT_EQ(game::GameEnums::LevelsUnlocked(), 1);
  EXPECT_EQ(game::GameEnums::LatestLevelUnlocked(), 0);
  EXPECT_EQ(game::GameEnums::Sound(), 0);
  EXPECT_EQ(game::GameEnums::selectedTruck(), 1);
  EXPECT_EQ(game::GameEnums::Help(), 0);
  EXPECT_EQ(game::GameEnums::currentVehicleNum, 1);
  EXPECT_EQ(game::GameEnums::currentLevelNumber, 1);
  EXPECT_TRUE(fs::exists(db_));
  EXPECT_TRUE(e.store().healthy());
}

// Each property writes its own key at once, under the key's exact name, and reads it back after a
// restart; the process statics are not stored.
TEST_F(StoreTest, GameEnumsWriteTheirKeysAndSurviveARestart) {
  {
    Engine e;
    e.SetStore(Store::Open(db_));
    game::GameEnums::SetTotalCoins(1234);
    game::GameEnums::SetVehiclesUnlocked("101000000000000");
    game::GameEnums::SetLevelsUnlocked(16);
    game::GameEnums::SetLatestLevelUnlocked(2);
    game::GameEnums::SetSound(1);
    game::GameEnums::SetselectedTruck(2);
    game::GameEnums::SetHelp(1);
    game::GameEnums::currentVehicleNum = 5;
  }
  game::GameEnums::ResetProcessState();
  auto s = Store::Open(db_);
  EXPECT_EQ(s->GetInt("coins", -1), 1234);
  EXPECT_EQ(s->GetString("vehicle", ""), "101000000000000");
  EXPECT_EQ(s->GetInt("levels", -1), 16);
  EXPECT_EQ(s->GetInt("latestlevelunlocked", -1), 2);
  EXPECT_EQ(s->GetInt("sound", -1), 1);
  EXPECT_EQ(s->GetInt("selectedtruck", -1), 2);
  EXPECT_EQ(s->GetInt("help", -1), 1);
  EXPECT_EQ(game::GameEnums::currentVehicleNum, 1);
}

TEST_F(StoreTest, ValuesOfEveryShapeSurviveReopening) {
  const std::vector<std::pair<std::string, std::string>> strings = {
      {"empty", ""},
      {"quotes", "it's \"quoted\"; DROP TABLE prefs; --"},
      {"utf8", "Grüße, 卡车"},
      {"nul", std::string("a\0b", 3)},
      {"long", std::string(100000, 'x')},
      {"key with 'quote'", "v"},
  };
  const std::vector<std::pair<std::string, int32_t>> ints = {{"zero", 0}, {"neg", -1}, {"min", INT32_MIN}, {"max", INT32_MAX}};
  {
    auto s = Store::Open(db_);
    for (auto& [k, v] : strings) s->SetString(k, v);
    for (auto& [k, v] : ints) s->SetInt(k, v);
    s->SetInt("overwritten", 1);
    s->SetInt("overwritten", 2);
    s->SetString("retyped", "was a string");
    s->SetInt("retyped", 9);
    s->SetInt("deleted", 3);
    s->DeleteKey("deleted");
    s->DeleteKey("never there");
  }
  auto s = Store::Open(db_);
  for (auto& [k, v] : strings) EXPECT_EQ(s->GetString(k, "default"), v) << k;
  for (auto& [k, v] : ints) EXPECT_EQ(s->GetInt(k, 77), v) << k;
  EXPECT_TRUE(s->HasKey("empty"));
  EXPECT_EQ(s->GetInt("overwritten", 0), 2);
  EXPECT_EQ(s->GetInt("retyped", 0), 9);
  EXPECT_FALSE(s->HasKey("deleted"));
  EXPECT_EQ(s->GetInt("deleted", 5), 5);
  EXPECT_FALSE(s->HasKey("missing"));
  EXPECT_EQ(s->GetString("missing", "dflt"), "dflt");
  EXPECT_TRUE(s->healthy());
}

TEST_F(StoreTest, ReadingTheOtherTypeGivesTheDefaultWithOneWarning) {
  auto s = Store::Open(db_);
  s->SetString("IsRated", "true");
  s->SetInt("coins", 10);
  LogCapture log;
  EXPECT_EQ(s->GetInt("IsRated", 3), 3);
  EXPECT_EQ(s->GetInt("IsRated", 3), 3);
  EXPECT_EQ(s->GetString("coins", "none"), "none");
  EXPECT_EQ(log.Count("\"IsRated\""), 1);
  EXPECT_EQ(log.Count("\"coins\""), 1);
  // The stored values themselves are untouched.
  EXPECT_EQ(s->GetString("IsRated", ""), "true");
  EXPECT_EQ(s->GetInt("coins", 0), 10);
}

TEST_F(StoreTest, MissingFoldersAreCreated) {
  fs::path deep = dir_ / "a" / "b" / "c" / "progress.db";
  {
    LogCapture log;
    auto s = Store::Open(deep);
    EXPECT_TRUE(s->healthy());
    s->SetInt("coins", 5);
    EXPECT_EQ(StoreLines(log), 0);
  }
  EXPECT_EQ(Store::Open(deep)->GetInt("coins", 0), 5);
}

TEST(StorePath, DefaultPathFollowsXdgThenHome) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  const char* oldHome = std::getenv("HOME");
  std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";
  setenv("HOME", "/home/driver", 1);
  setenv("XDG_DATA_HOME", "/data/xdg", 1);
  EXPECT_EQ(Store::DefaultPath(), "/data/xdg/truckgame/progress.db");
  setenv("XDG_DATA_HOME", "", 1);
  EXPECT_EQ(Store::DefaultPath(), "/home/driver/.local/share/truckgame/progress.db");
  setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(Store::DefaultPath(), "/home/driver/.local/share/truckgame/progress.db");
  oldXdg ? setenv("XDG_DATA_HOME", savedXdg.c_str(), 1) : unsetenv("XDG_DATA_HOME");
  oldHome ? setenv("HOME", savedHome.c_str(), 1) : unsetenv("HOME");
}

// A child process sets increasing values and reports each one after the set returned; the parent
// kills it without warning. Every reported value must be there at the next open.
// TRUCK_STORE_KILLS=N runs N kills instead of a handful (a long run, kept out of the default suite).
TEST_F(StoreTest, ValueSetBeforeASigkillIsThereAtTheNextOpen) {
  const char* env = std::getenv("TRUCK_STORE_KILLS");
  const int rounds = env ? std::max(1, std::atoi(env)) : 4;
  for (int round = 0; round < rounds; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      close(fds[0]);
      auto s = Store::Open(db_);
      for (int32_t i = 1;; ++i) {
        s->SetInt("coins", round % 20000 * 100000 + i);
        s->SetString("vehicle", std::to_string(i));
        if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
      }
    }
    close(fds[1]);
    // Let it run a varying while, then kill it right after a report.
    int32_t last = 0, got = 0;
    for (int n = 0; n < 3 + round % 10 * 7 && read(fds[0], &got, sizeof got) == sizeof got; ++n) last = got;
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    // Reports the child wrote before it died are still in the pipe.
    while (read(fds[0], &got, sizeof got) == sizeof got) last = got;
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GT(last, 0);

    LogCapture log;
    auto s = Store::Open(db_);
    EXPECT_TRUE(s->healthy());
    EXPECT_EQ(StoreLines(log), 0);
    // The set after the last report may also have landed, nothing beyond it.
    int32_t coins = s->GetInt("coins", 0) - round % 20000 * 100000;
    EXPECT_TRUE(coins == last || coins == last + 1) << "reported " << last << ", stored " << coins;
    int vehicle = std::stoi(s->GetString("vehicle", "0"));
    EXPECT_TRUE(vehicle == last || vehicle == last + 1) << "reported " << last << ", stored " << vehicle;
  }
}

struct Damage {
  const char* name;
  std::function<void(const fs::path&)> apply;
};

TEST_F(StoreTest, DamagedFileIsMovedAsideAndTheGameStartsFromDefaults) {
  const std::vector<Damage> cases = {
      {"garbage", [](const fs::path& p) { WriteBytes(p, std::string(5000, '\x5a') + "not a database"); }},
      {"random bytes", [](const fs::path& p) {
         std::mt19937 rng(7);
         std::string b(9000, 0);
         for (auto& c : b) c = char(rng());
         WriteBytes(p, b);
       }},
      {"text file", [](const fs::path& p) { WriteBytes(p, "coins=100\n"); }},
      {"header only", [](const fs::path& p) { fs::resize_file(p, 100); }},
      {"first page", [](const fs::path& p) { fs::resize_file(p, 4096); }},
      {"cut mid page", [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) / 2 + 123); }},
      {"last page gone", [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) - 4096); }},
      {"page scribbled", [](const fs::path& p) {
         std::string b = ReadBytes(p);
         for (size_t i = 4096; i < 4096 + 600 && i < b.size(); ++i) b[i] = char(0xff);
         WriteBytes(p, b);
       }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    MakeGoodFile(db_);
    c.apply(db_);
    std::string damaged = ReadBytes(db_);

    LogCapture log;
    auto s = Store::Open(db_);
    ASSERT_EQ(StoreLines(log), 1);
    auto aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    // One line names both files; the damaged bytes are kept for a look.
    EXPECT_NE(log.lines()[0].find(db_.string() + " "), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find(aside[0].string()), std::string::npos) << log.lines()[0];
    EXPECT_EQ(ReadBytes(aside[0]), damaged);
    EXPECT_TRUE(s->healthy());
    EXPECT_EQ(s->GetInt(game::keys::kCoins, 0), 0);
    EXPECT_FALSE(s->HasKey(game::keys::kVehicle));
    // The new file works.
    s->SetInt(game::keys::kCoins, 9);
    s.reset();
    EXPECT_EQ(Store::Open(db_)->GetInt(game::keys::kCoins, 0), 9);
  }
}

// Cut anywhere, the file either still opens with values it really held, or is moved aside: never a
// crash, never a value that was not written, never more than one line.
TEST_F(StoreTest, TruncatedAtRandomLengthsOpensSafely) {
  MakeGoodFile(db_);
  const std::string good = ReadBytes(db_);
  std::mt19937 rng(20261223);
  int movedAside = 0;
  for (int k = 0; k < 40; ++k) {
    size_t len = std::uniform_int_distribution<size_t>(0, good.size() - 1)(rng);
    SCOPED_TRACE(len);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    WriteBytes(db_, good.substr(0, len));
    LogCapture log;
    auto s = Store::Open(db_);
    EXPECT_LE(StoreLines(log), 1);
    EXPECT_TRUE(s->healthy());
    if (s->HasKey(game::keys::kCoins)) {
      EXPECT_EQ(s->GetInt(game::keys::kCoins, 0), 4200);
    }
    if (s->HasKey(game::keys::kVehicle)) {
      EXPECT_EQ(s->GetString(game::keys::kVehicle, ""), "110000000000001");
    }
    for (int i = 0; i < 40; ++i) {
      std::string key = "filler" + std::to_string(i);
      if (s->HasKey(key)) {
        EXPECT_EQ(s->GetString(key, ""), std::string(300, char('a' + i % 26)));
      }
    }
    movedAside += int(AsideFiles().size());
  }
  EXPECT_GT(movedAside, 30);
}

TEST_F(StoreTest, EmptyFileIsAFreshStore) {
  WriteBytes(db_, "");
  LogCapture log;
  auto s = Store::Open(db_);
  EXPECT_EQ(StoreLines(log), 0);
  EXPECT_TRUE(s->healthy());
  s->SetInt("coins", 3);
  s.reset();
  EXPECT_EQ(Store::Open(db_)->GetInt("coins", 0), 3);
}

TEST_F(StoreTest, ReadOnlyFileKeepsItsProgressAndThisRunInMemory) {
  fs::path ro = dir_ / "ro";
  fs::path file = ro / "progress.db";
  if (!MakeUnwritable(ro, [&] { MakeGoodFile(file); })) GTEST_SKIP() << "cannot make a read-only file system here";
  std::string before = ReadBytes(file);
  {
    LogCapture log;
    auto s = Store::Open(file);
    EXPECT_FALSE(s->healthy());
    ExpectGoodValues(*s);
    s->SetInt(game::keys::kCoins, 1);
    s->SetString("IsRated", "true");
    s->DeleteKey(game::keys::kLevels);
    EXPECT_EQ(s->GetInt(game::keys::kCoins, 0), 1);
    EXPECT_EQ(s->GetString("IsRated", ""), "true");
    EXPECT_FALSE(s->HasKey(game::keys::kLevels));
    ASSERT_EQ(StoreLines(log), 1);
    EXPECT_NE(log.lines()[0].find(file.string()), std::string::npos);
  }
  EXPECT_EQ(ReadBytes(file), before);
  EXPECT_TRUE(AsideFiles(ro).empty());
}

// Damaged and stuck where it is: nothing can be moved, so nothing is touched.
TEST_F(StoreTest, DamagedFileInAReadOnlyFolderIsLeftAlone) {
  fs::path ro = dir_ / "ro";
  fs::path file = ro / "progress.db";
  if (!MakeUnwritable(ro, [&] { WriteBytes(file, std::string(8192, 'g')); }))
    GTEST_SKIP() << "cannot make a read-only file system here";
  LogCapture log;
  auto s = Store::Open(file);
  EXPECT_FALSE(s->healthy());
  EXPECT_EQ(s->GetInt(game::keys::kCoins, 0), 0);
  s->SetInt(game::keys::kCoins, 5);
  EXPECT_EQ(s->GetInt(game::keys::kCoins, 0), 5);
  ASSERT_EQ(StoreLines(log), 1);
  EXPECT_NE(log.lines()[0].find(file.string()), std::string::npos);
  EXPECT_EQ(ReadBytes(file), std::string(8192, 'g'));
}

TEST_F(StoreTest, UnwritableFolderRunsInMemory) {
  fs::path ro = dir_ / "locked";
  if (!MakeUnwritable(ro, [] {})) GTEST_SKIP() << "cannot make a read-only file system here";
  for (fs::path p : {ro / "progress.db", ro / "sub" / "progress.db"}) {
    SCOPED_TRACE(p.string());
    LogCapture log;
    auto s = Store::Open(p);
    EXPECT_FALSE(s->healthy());
    EXPECT_EQ(s->GetInt(game::keys::kLevels, 1), 1);
    s->SetInt(game::keys::kLevels, 3);
    EXPECT_EQ(s->GetInt(game::keys::kLevels, 1), 3);
    ASSERT_EQ(StoreLines(log), 1);
    EXPECT_NE(log.lines()[0].find(p.string()), std::string::npos);
    EXPECT_FALSE(fs::exists(p));
  }
}

// The disk fills up while the game runs, and a later start finds it still full.
TEST_F(StoreTest, FullDiskKeepsTheGoodFileAndRunsInMemory) {
  if (geteuid() != 0) GTEST_SKIP() << "a size-limited file system needs root";
  fs::path small = dir_ / "small";
  if (!TinyFs::Mount(small, "256k")) GTEST_SKIP() << "cannot mount a tmpfs here";
  mounts_.push_back(small);
  fs::path file = small / "progress.db";
  MakeGoodFile(file);
  auto fill = [&] {
    std::ofstream f(small / "filler", std::ios::binary | std::ios::app);
    std::string block(4096, 'f');
    while (f.write(block.data(), block.size()) && f.flush()) {
    }
  };
  {
    auto s = Store::Open(file);
    fill();
    LogCapture log;
    // Big enough that it cannot fit in whatever the WAL already holds.
    for (int i = 0; i < 5; ++i) s->SetString("big" + std::to_string(i), std::string(200000, 'b'));
    s->SetInt(game::keys::kCoins, 1);
    EXPECT_FALSE(s->healthy());
    EXPECT_EQ(s->GetInt(game::keys::kCoins, 0), 1);
    EXPECT_EQ(s->GetString("big4", "").size(), 200000u);
    EXPECT_EQ(StoreLines(log), 1);
  }
  {
    // Still full at the next start: the good values are read, writes stay in memory.
    LogCapture log;
    auto s = Store::Open(file);
    ExpectGoodValues(*s);
    EXPECT_FALSE(s->HasKey("big0"));
    for (int i = 0; i < 5; ++i) s->SetString("big" + std::to_string(i), std::string(200000, 'b'));
    EXPECT_LE(StoreLines(log), 1);
  }
  fs::remove(small / "filler");
  LogCapture log;
  auto s = Store::Open(file);
  EXPECT_TRUE(s->healthy());
  EXPECT_EQ(StoreLines(log), 0);
  ExpectGoodValues(*s);
  EXPECT_FALSE(s->HasKey("big0"));
  EXPECT_TRUE(AsideFiles(small).empty());
}

// Runs fn in a child process and gives its exit status; -1 when it did not end within the time (it is
// then killed): a store that waits for ever must fail the test, not hang it.
int InChild(const std::function<int()>& fn, int seconds = 30) {
  pid_t pid = fork();
  if (pid == 0) _exit(fn());
  int status = 0;
  for (int i = 0; i < seconds * 100; ++i) {
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    usleep(10'000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -1;
}

// Something at the store's path that is no file (a FIFO made the start wait for ever for a writer):
// one line, a run from defaults in memory, and the thing left as it was.
TEST_F(StoreTest, NothingButAFileAtThePathIsLeftAloneAndTheRunIsInMemory) {
  struct Case {
    const char* name;
    std::function<void()> make;
    const char* says;
  } cases[] = {
      {"FIFO", [&] { ASSERT_EQ(mkfifo(db_.c_str(), 0644), 0); }, "progress.db is a FIFO, not a file"},
      {"directory", [&] { fs::create_directories(db_); }, "progress.db is a directory, not a file"},
      {"FIFO as its log", [&] {
         MakeGoodFile(db_);
         ASSERT_EQ(mkfifo((db_.string() + "-wal").c_str(), 0644), 0);
       }, "progress.db-wal is a FIFO, not a file"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    c.make();
    const auto type = fs::symlink_status(db_).type();
    int status = InChild([&] {
      LogCapture log;
      auto s = Store::Open(db_);
      if (s->healthy() || s->HasKey(game::keys::kCoins) || StoreLines(log) != 1 || !log.Contains(c.says)) return 1;
      s->SetInt(game::keys::kCoins, 5);  // the run plays on in memory
      return s->GetInt(game::keys::kCoins, 0) == 5 ? 0 : 2;
    });
    EXPECT_EQ(status, 0) << (status == -1 ? "the store waited for ever" : "wrong state or lines");
    EXPECT_EQ(fs::symlink_status(db_).type(), type);
    EXPECT_TRUE(AsideFiles().empty());
  }
}

// A good file the game may not read was taken for a damaged one and moved aside, the player starting
// from zero. It stays where it is; the run plays from defaults in memory and says so. Root reads any
// file, so there the store is opened by a child that is nobody.
TEST_F(StoreTest, UnreadableGoodFileIsLeftWhereItIs) {
  MakeGoodFile(db_);
  const std::string before = ReadBytes(db_);
  fs::permissions(db_, fs::perms::none);
  fs::permissions(dir_, fs::perms::all);
  int status = InChild([&] {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return 3;
    LogCapture log;
    auto s = Store::Open(db_);
    if (s->healthy() || s->GetInt(game::keys::kCoins, 0) != 0) return 1;
    return StoreLines(log) == 1 && log.Contains("cannot read") && log.Contains("left as it is") ? 0 : 2;
  });
  EXPECT_EQ(status, 0);
  fs::permissions(db_, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ReadBytes(db_), before);
  EXPECT_TRUE(AsideFiles().empty());
}

// Runs the game headless for a few seconds on the given store; exit status and output.
std::pair<int, std::string> RunGame(const fs::path& store, const std::string& extra = "") {
  std::string cmd = std::string(TRUCKGAME_BIN) + " --headless --offline --max-seconds 3 --store '" + store.string() +
                    "' " + extra + " 2>&1";
  std::FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[4096];
  while (p && std::fgets(buf, sizeof buf, p)) out += buf;
  int status = p ? pclose(p) : -1;
  return {status, out};
}

TEST_F(StoreTest, ProgressSurvivesARestartOfTheProgram) {
  WriteBytes(dir_ / "set.txt", "set store coins 77\nset store IsRated true\n");
  WriteBytes(dir_ / "check.txt", "expect store coins 77\nexpect store IsRated true\n");
  auto [st1, out1] = RunGame(db_, "--script '" + (dir_ / "set.txt").string() + "'");
  ASSERT_EQ(st1, 0) << out1;
  auto [st2, out2] = RunGame(db_, "--script '" + (dir_ / "check.txt").string() + "'");
  EXPECT_EQ(st2, 0) << out2;
}

// Two games on one progress each kept their own copy in memory and wrote it back: coins and sessions
// were lost and both paid for the same truck. A second game on the same store now refuses to run,
// with one line, and the first one's progress is untouched; once the first has ended, it runs.
TEST_F(StoreTest, ASecondGameOnTheSameProgressIsRefused) {
  WriteBytes(dir_ / "hold.txt", "set store coins 6600\nwait 1000000\n");
  WriteBytes(dir_ / "spend.txt", "set store coins 1\n");
  const fs::path firstOut = dir_ / "first.out";
  pid_t first = fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    int fd = open(firstOut.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 1);
    dup2(fd, 2);
    execl(TRUCKGAME_BIN, TRUCKGAME_BIN, "--headless", "--offline", "--store", db_.c_str(), "--script",
          (dir_ / "hold.txt").c_str(), nullptr);
    _exit(127);
  }
  // The first game has set its coins once its first scene has started.
  for (int i = 0; i < 3000 && ReadBytes(firstOut).find("No Internet Connection") == std::string::npos; ++i)
    usleep(10'000);
  ASSERT_NE(ReadBytes(firstOut).find("No Internet Connection"), std::string::npos) << ReadBytes(firstOut);

  auto [status, out] = RunGame(db_, "--script '" + (dir_ / "spend.txt").string() + "'");
  EXPECT_EQ(WEXITSTATUS(status), 1) << out;
  EXPECT_NE(out.find("error: Progress store: " + db_.string() + ": the game is already running with this progress\n"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("Script "), std::string::npos) << "nothing of the second game ran:\n" << out;

  kill(first, SIGTERM);
  int firstStatus = 0;
  waitpid(first, &firstStatus, 0);
  EXPECT_EQ(Store::Open(db_)->GetInt(game::keys::kCoins, 0), 6600);
  auto [again, out2] = RunGame(db_, "--script '" + (dir_ / "spend.txt").string() + "'");
  EXPECT_EQ(again, 0) << out2;
  EXPECT_EQ(Store::Open(db_)->GetInt(game::keys::kCoins, 0), 1);
}

// The program itself with a damaged or unwritable store: it starts, says so once, and plays on.
TEST_F(StoreTest, GameStartsWithABadStoreAndSaysSoOnce) {
  auto storeLines = [](const std::string& out) {
    int n = 0;
    for (size_t at = 0; (at = out.find("Progress store", at)) != std::string::npos; ++at) ++n;
    return n;
  };
  WriteBytes(db_, "definitely not a database");
  auto [status, out] = RunGame(db_);
  EXPECT_EQ(status, 0) << out;
  EXPECT_EQ(storeLines(out), 1) << out;
  EXPECT_EQ(AsideFiles().size(), 1u);

  fs::path ro = dir_ / "ro";
  if (!MakeUnwritable(ro, [&] { MakeGoodFile(ro / "progress.db"); })) GTEST_SKIP() << "cannot make a read-only file system here";
  std::string before = ReadBytes(ro / "progress.db");
  for (fs::path p : {ro / "progress.db", ro / "missing" / "progress.db"}) {
    auto [st, o] = RunGame(p);
    EXPECT_EQ(st, 0) << o;
    EXPECT_EQ(storeLines(o), 1) << o;
  }
  EXPECT_EQ(ReadBytes(ro / "progress.db"), before);
}

}  // namespace

// A recording copies the store it starts from: the copy holds what a store still open in another
// process has committed to its WAL, leaves the original as it was, and a file that is no database
// gives a reason and no copy.
TEST_F(StoreTest, CopyDatabaseTakesWhatTheWalHoldsAndLeavesNoHalfCopy) {
  auto live = Store::Open(db_.string());
  live->SetInt(game::keys::kCoins, 4200);
  live->SetString(game::keys::kVehicle, "110000000000001");
  std::string why;
  ASSERT_TRUE(Store::CopyDatabase(db_.string(), (dir_ / "copy.db").string(), why)) << why;
  live->SetInt(game::keys::kCoins, 1);  // later writes stay out of the copy
  auto copy = Store::Open((dir_ / "copy.db").string());
  EXPECT_EQ(copy->GetInt(game::keys::kCoins), 4200);
  EXPECT_EQ(copy->GetString(game::keys::kVehicle), "110000000000001");
  EXPECT_EQ(live->GetInt(game::keys::kCoins), 1);

  std::ofstream(dir_ / "junk.db") << "not a database at all, just words";
  EXPECT_FALSE(Store::CopyDatabase((dir_ / "junk.db").string(), (dir_ / "junk-copy.db").string(), why));
  EXPECT_NE(why, "");
  EXPECT_FALSE(fs::exists(dir_ / "junk-copy.db"));
}
