// The progress store: one SQLite file per install, mirrored in memory.
//
// Every value lives in the mirror, so reads never touch the disk and a store that cannot write keeps
// the game's values for the rest of the run. Every set is one autocommit statement (its own
// transaction) in WAL mode with synchronous=FULL: FULL syncs the WAL at each commit, so a set that has
// returned survives a crash of the process and of the machine. NORMAL would only survive the process.
//
// Once a write fails (read-only file, disk full, folder gone) the store stops touching the file for the
// rest of the run, so the last good file is never replaced by a partial one.
#include "engine/store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <pwd.h>
#include <set>
#include <system_error>
#include <variant>

#include "engine/engine.h"
#include "engine/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A value of a foreign type (real, blob, null, an integer beyond 32 bits) found in the file: the key
// exists, but neither an integer nor a string read returns it.
struct Foreign {};
using Value = std::variant<int32_t, std::string, Foreign>;

const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
const char* kUpsert =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";
const char* kDelete = "DELETE FROM prefs WHERE key = ?1";
const char* kSelectAll = "SELECT key, value FROM prefs";

// Why an open failed, which decides what the store does next. Only a file whose bytes are damaged is
// moved aside; one the game may not read stays where it is, untouched, for its owner to put right.
enum class OpenFault { None, Corrupt, NotWritable, Unreadable };

// How long a second start waits for the first to let go of the store (it may be closing) before it
// refuses to run.
constexpr double kLockWaitSeconds = 3;

// One process at a time works on a store: each keeps the values in memory and writes them back, so two
// at once would overwrite what the other has acknowledged. The lock is a BSD lock on "<store>.lock",
// which the system lets go of when the process ends, however it ends; the file itself stays.
class StoreLock {
 public:
  enum class Result { Taken, Busy, Unavailable };
  ~StoreLock() {
    if (fd_ >= 0) close(fd_);
  }
  Result Take(const std::string& storePath) {
    // Not inherited by the programs the game starts (the browser): they must not keep the store locked.
    fd_ = open((storePath + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0644);
    if (fd_ < 0) return Result::Unavailable;
    struct stat st {};
    if (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) return Result::Unavailable;
    for (int waited = 0;; ++waited) {
      if (flock(fd_, LOCK_EX | LOCK_NB) == 0) return Result::Taken;
      if (errno != EWOULDBLOCK && errno != EINTR) return Result::Unavailable;
      if (waited >= int(kLockWaitSeconds * 20)) return Result::Busy;
      usleep(50'000);
    }
  }

 private:
  int fd_ = -1;
};

// What lies at a path where a database file (or its log) should be, if it is there and is no regular
// file: "a FIFO", "a directory", ... Opening a FIFO would wait for a writer for ever.
std::string NotAFile(const std::string& path) {
  std::error_code ec;
  auto st = fs::symlink_status(path, ec);
  if (ec || st.type() == fs::file_type::not_found) return "";
  if (st.type() == fs::file_type::symlink) st = fs::status(path, ec);
  if (ec || st.type() == fs::file_type::not_found || st.type() == fs::file_type::regular) return "";
  switch (st.type()) {
    case fs::file_type::directory: return "a directory";
    case fs::file_type::fifo: return "a FIFO";
    case fs::file_type::socket: return "a socket";
    case fs::file_type::character:
    case fs::file_type::block: return "a device";
    default: return "a special file";
  }
}

// While reading, damage and read errors mean the bytes on disk are bad; while writing, an I/O error is
// the disk's fault (full, gone) and never a reason to move a good file aside.
OpenFault Classify(int rc, bool reading) {
  switch (rc & 0xff) {
    case SQLITE_OK: return OpenFault::None;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return OpenFault::Corrupt;
    case SQLITE_IOERR:
      return reading && (rc == SQLITE_IOERR_SHORT_READ || rc == SQLITE_IOERR_READ) ? OpenFault::Corrupt
                                                                                 : OpenFault::NotWritable;
    default: return OpenFault::NotWritable;
  }
}

std::string Timestamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

class SqliteStore : public Store {
 public:
  explicit SqliteStore(std::string path) : path_(std::move(path)) {}
  ~SqliteStore() override { Close(); }

  // Opens the file, moving a corrupt one aside; on any other failure the store runs in memory.
  void Open() {
    for (const char* suffix : {"", "-wal", "-shm"}) {
      std::string what = NotAFile(path_ + suffix);
      if (what.empty()) continue;
      healthy_ = false;
      LogError("Progress store: " + Escaped(path_ + suffix) + " is " + what +
               ", not a file; starting from defaults and keeping progress of this run in memory only");
      return;
    }
    if (TakeLock() == StoreLock::Result::Busy) {
      healthy_ = false;
      busy_ = true;
      LogError("Progress store: " + Escaped(path_) + ": the game is already running with this progress");
      return;
    }
    std::string why;
    OpenFault fault = TryOpen(why);
    if (fault == OpenFault::Unreadable) {
      Close();
      healthy_ = false;
      LogError("Progress store: cannot read " + Escaped(path_) + " (" + why +
               "); the file is left as it is, and this run starts from defaults and keeps its progress in memory "
               "only");
      return;
    }
    if (fault == OpenFault::Corrupt) {
      Close();
      mirror_.clear();
      loaded_ = false;
      std::string aside;
      std::string moveError;
      if (MoveAside(aside, moveError)) {
        LogError("Progress store: " + Escaped(path_) + " is unreadable or corrupt (" + why + "); moved it to " + Escaped(aside) +
                 " and starting from defaults");
        fault = TryOpen(why);
        if (fault == OpenFault::None) return;
        // The fresh file failed too: fall through to memory, reported below.
        Close();
        healthy_ = false;
        LogError("Progress store: cannot create a new " + Escaped(path_) + " (" + why +
                 "); progress of this run is kept in memory only");
        return;
      }
      healthy_ = false;
      LogError("Progress store: " + Escaped(path_) + " is unreadable or corrupt (" + why + ") and could not be moved aside (" +
               moveError + "); starting from defaults and keeping progress of this run in memory only");
      return;
    }
    if (fault != OpenFault::None) {
      // Keep whatever was read: the file stays as it is and this run's changes live in memory.
      Close();
      healthy_ = false;
      if (!loaded_) ReadSnapshot();
      LogError("Progress store: cannot write " + Escaped(path_) + " (" + why +
               "); progress of this run is kept in memory only");
    }
  }

  int32_t GetInt(const std::string& key, int32_t def) override {
    auto it = mirror_.find(key);
    if (it == mirror_.end()) return def;
    if (auto* v = std::get_if<int32_t>(&it->second)) return *v;
    WarnType(key, "an integer");
    return def;
  }
  std::string GetString(const std::string& key, const std::string& def) override {
    auto it = mirror_.find(key);
    if (it == mirror_.end()) return def;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    WarnType(key, "a string");
    return def;
  }
  void SetInt(const std::string& key, int32_t value) override { Set(key, Value(value)); }
  void SetString(const std::string& key, const std::string& value) override { Set(key, Value(value)); }
  bool HasKey(const std::string& key) override { return mirror_.count(key) > 0; }

  void DeleteKey(const std::string& key) override {
    if (!mirror_.erase(key)) return;
    warned_.erase(key);
    if (!db_) return;
    sqlite3_bind_text(delete_, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
    Step(delete_, "delete " + key);
  }

  std::string path() const override { return path_; }
  bool healthy() const override { return healthy_; }
  bool busy() const override { return busy_; }

 private:
  StoreLock::Result TakeLock() {
    std::error_code ec;
    fs::path dir = fs::path(path_).parent_path();
    if (!dir.empty() && !fs::exists(dir, ec)) fs::create_directories(dir, ec);
    lock_ = std::make_unique<StoreLock>();
    // Without a lock file (a read-only folder) the store cannot write either, so nothing is overwritten.
    return lock_->Take(path_);
  }

  void Set(const std::string& key, Value v) {
    warned_.erase(key);
    if (db_) {
      sqlite3_bind_text(upsert_, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
      if (auto* i = std::get_if<int32_t>(&v))
        sqlite3_bind_int(upsert_, 2, *i);
      else {
        auto& s = std::get<std::string>(v);
        sqlite3_bind_text(upsert_, 2, s.data(), int(s.size()), SQLITE_TRANSIENT);
      }
      Step(upsert_, "set " + key);
    }
    mirror_[key] = std::move(v);
  }

  // Runs a prepared write. A failure switches the store to memory for the rest of the run: sqlite has
  // rolled the statement back, so the file keeps its last committed state.
  void Step(sqlite3_stmt* st, const std::string& what) {
    int rc = sqlite3_step(st);
    std::string err = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db_);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (rc == SQLITE_DONE) return;
    LogError("Progress store: cannot write " + Escaped(path_) + " (" + what + ": " + err +
             "); progress of this run is kept in memory only");
    Close();
    healthy_ = false;
  }

  void WarnType(const std::string& key, const char* wanted) {
    // Once per key, so a read in a per-frame step does not flood the log.
    if (!warned_.insert(key).second) return;
    LogWarning("Progress store: key \"" + key + "\" does not hold " + std::string(wanted) +
               "; returning the default");
  }

  OpenFault TryOpen(std::string& why) {
    std::error_code ec;
    fs::path p(path_);
    if (p.has_parent_path() && !fs::exists(p.parent_path(), ec)) {
      fs::create_directories(p.parent_path(), ec);
      if (ec) {
        why = "cannot create folder " + Escaped(p.parent_path().string()) + ": " + ec.message();
        return OpenFault::NotWritable;
      }
    }
    // A file we may not read is no damaged file: its bytes may be fine. As root access() says yes and
    // the open below decides.
    if (fs::exists(p, ec) && access(path_.c_str(), R_OK) != 0) {
      why = std::strerror(errno);
      return OpenFault::Unreadable;
    }
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) return Fail(rc, why, true);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);
    // Reading first: a read-only file still gives the player the progress it holds.
    std::string answer;
    if ((rc = Exec("PRAGMA quick_check", &why, &answer)) != SQLITE_OK) return Fail(rc, why, true);
    if (answer != "ok") {
      why = "integrity check: " + answer;
      return OpenFault::Corrupt;
    }
    bool haveTable = false;
    if ((rc = HasTable(haveTable)) != SQLITE_OK) return Fail(rc, why, true);
    if (haveTable && (rc = LoadAll()) != SQLITE_OK) return Fail(rc, why, true);
    loaded_ = true;
    if (sqlite3_db_readonly(db_, "main") == 1) {
      why = "the database opened read-only";
      return Fail(SQLITE_READONLY, why, false);
    }
    if ((rc = Exec("PRAGMA journal_mode=WAL", &why, &answer)) != SQLITE_OK) return Fail(rc, why, false);
    // Without a write-ahead log (a file system without shared memory) the rollback journal with FULL
    // syncs is just as durable, only slower.
    if (answer != "wal") LogWarning("Progress store: " + Escaped(path_) + " stays in " + answer + " journal mode");
    if ((rc = Exec("PRAGMA synchronous=FULL", &why)) != SQLITE_OK) return Fail(rc, why, false);
    if (!haveTable && (rc = Exec(kCreateTable, &why)) != SQLITE_OK) return Fail(rc, why, false);
    if ((rc = Prepare(kUpsert, &upsert_)) != SQLITE_OK) return Fail(rc, why, false);
    if ((rc = Prepare(kDelete, &delete_)) != SQLITE_OK) return Fail(rc, why, false);
    return OpenFault::None;
  }

  OpenFault Fail(int rc, std::string& why, bool reading) {
    if (why.empty()) why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    OpenFault f = Classify(rc, reading);
    if (f == OpenFault::Corrupt) return f;
    // sqlite's own words ("unable to open database file") do not say what the player can fix.
    std::error_code ec;
    fs::path dir = fs::path(path_).parent_path();
    if (dir.empty()) dir = ".";
    if (fs::exists(path_, ec) && access(path_.c_str(), W_OK) != 0)
      why = std::string("the file is not writable: ") + std::strerror(errno);
    else if (access(dir.c_str(), W_OK) != 0)
      why = "the folder " + Escaped(dir.string()) + " is not writable: " + std::strerror(errno);
    return OpenFault::NotWritable;
  }

  // Runs SQL without parameters; the first column of the first row, if any, goes to first.
  int Exec(const char* sql, std::string* why, std::string* first = nullptr) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK) {
      rc = sqlite3_step(st);
      if (rc == SQLITE_ROW && first) {
        auto* txt = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        *first = txt ? txt : "";
      }
      while (rc == SQLITE_ROW) rc = sqlite3_step(st);
    }
    if (rc != SQLITE_DONE) {
      *why = sqlite3_errmsg(db_);
      rc = sqlite3_extended_errcode(db_);
      if (rc == SQLITE_OK) rc = SQLITE_ERROR;
    } else {
      rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    return rc;
  }

  int HasTable(bool& have) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", -1, &st,
                                nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(st);
    have = rc == SQLITE_ROW;
    sqlite3_finalize(st);
    return rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  int LoadAll() {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, kSelectAll, -1, &st, nullptr);
    // A "prefs" table of another shape is not ours to read: treat the file as damaged.
    if (rc != SQLITE_OK) return (rc & 0xff) == SQLITE_ERROR ? SQLITE_CORRUPT : rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      std::string key(k ? k : "", size_t(sqlite3_column_bytes(st, 0)));
      switch (sqlite3_column_type(st, 1)) {
        case SQLITE_INTEGER: {
          sqlite3_int64 v = sqlite3_column_int64(st, 1);
          if (v >= INT32_MIN && v <= INT32_MAX)
            mirror_[key] = int32_t(v);
          else
            mirror_[key] = Foreign{};
          break;
        }
        case SQLITE_TEXT: {
          auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
          mirror_[key] = std::string(t ? t : "", size_t(sqlite3_column_bytes(st, 1)));
          break;
        }
        default: mirror_[key] = Foreign{}; break;
      }
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  // A write-ahead-log file on a read-only file system cannot be opened the usual way (its index file
  // cannot be made); read it as an unchanging file instead, so the player still gets the progress.
  void ReadSnapshot() {
    std::error_code ec;
    if (!fs::exists(path_, ec) || fs::file_size(path_, ec) == 0) return;
    std::string uri = "file:";
    for (char c : path_) {
      if (c == '%' || c == '?' || c == '#') {
        char buf[4];
        std::snprintf(buf, sizeof buf, "%%%02X", unsigned(static_cast<unsigned char>(c)));
        uri += buf;
      } else {
        uri += c;
      }
    }
    uri += "?immutable=1";
    int rc = sqlite3_open_v2(uri.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    std::string why, answer;
    bool have = false;
    if (rc == SQLITE_OK && Exec("PRAGMA quick_check", &why, &answer) == SQLITE_OK && answer == "ok" &&
        HasTable(have) == SQLITE_OK && (!have || LoadAll() == SQLITE_OK))
      loaded_ = true;
    else
      mirror_.clear();
    Close();
  }

  int Prepare(const char* sql, sqlite3_stmt** st) {
    return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, st, nullptr);
  }

  void Close() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    upsert_ = delete_ = nullptr;
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
  }

  // Renames the file (and its write-ahead log) to <path>.corrupt-<time>; the shared-memory index is
  // rebuilt from the log, so it is simply removed.
  bool MoveAside(std::string& aside, std::string& error) {
    std::string base = path_ + ".corrupt-" + Timestamp();
    aside = base;
    std::error_code ec;
    for (int n = 1; fs::exists(aside, ec); ++n) aside = base + "-" + std::to_string(n);
    fs::rename(path_, aside, ec);
    if (ec) {
      error = ec.message();
      return false;
    }
    if (fs::exists(path_ + "-wal", ec)) fs::rename(path_ + "-wal", aside + "-wal", ec);
    fs::remove(path_ + "-shm", ec);
    return true;
  }

  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  bool healthy_ = true;
  bool busy_ = false;
  bool loaded_ = false;  // the file's values are in the mirror
  std::unique_ptr<StoreLock> lock_;
  std::map<std::string, Value> mirror_;
  std::set<std::string> warned_;
};

// ":memory:" keeps nothing on disk: a test or a run that asked for no file.
class MemoryStore : public SqliteStore {
 public:
  MemoryStore() : SqliteStore("") {}
  std::string path() const override { return ""; }
};

}  // namespace

std::unique_ptr<Store> Store::Open(const std::string& path) {
  if (path.empty() || path == ":memory:") return std::make_unique<MemoryStore>();
  auto s = std::make_unique<SqliteStore>(path);
  s->Open();
  return s;
}

std::string Store::DefaultPath() {
  // XDG says a relative XDG_DATA_HOME is invalid and must be ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/truckgame/progress.db";
  const char* home = std::getenv("HOME");
  std::string h = home && home[0] ? home : "";
  if (h.empty())
    if (passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) h = pw->pw_dir;
  if (h.empty()) return "truckgame/progress.db";
  return h + "/.local/share/truckgame/progress.db";
}

bool Store::CopyDatabase(const std::string& from, const std::string& to, std::string& error) {
  std::error_code ec;
  fs::remove(to, ec);
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(from.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  if (rc == SQLITE_OK) {
    // VACUUM INTO writes one consistent file, the WAL's commits included, whatever state `from` is in.
    sqlite3_stmt* st = nullptr;
    rc = sqlite3_prepare_v2(db, "VACUUM INTO ?1", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
      sqlite3_bind_text(st, 1, to.c_str(), -1, SQLITE_TRANSIENT);
      rc = sqlite3_step(st);
      if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
  }
  if (rc != SQLITE_OK) error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  sqlite3_close(db);
  if (rc != SQLITE_OK) fs::remove(to, ec);  // no half-made copy left behind
  return rc == SQLITE_OK;
}

int32_t Prefs::GetInt(const std::string& k, int32_t d) { return Engine::Current().store().GetInt(k, d); }
void Prefs::SetInt(const std::string& k, int32_t v) { Engine::Current().store().SetInt(k, v); }
std::string Prefs::GetString(const std::string& k, const std::string& d) {
  return Engine::Current().store().GetString(k, d);
}
void Prefs::SetString(const std::string& k, const std::string& v) { Engine::Current().store().SetString(k, v); }
bool Prefs::HasKey(const std::string& k) { return Engine::Current().store().HasKey(k); }
void Prefs::DeleteKey(const std::string& k) { Engine::Current().store().DeleteKey(k); }

}  // namespace engine
