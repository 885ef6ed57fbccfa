#pragma once
// Key-value store over SQLite: 32-bit integers and strings by key. Every set is its own transaction and
// is durable when it returns. A missing or corrupt file never stops the game: a corrupt one is moved
// aside with an error line naming both paths and the store starts from defaults. A file the game may
// not read or write, or something at the path that is no file (a FIFO), is left alone: the run keeps
// its progress in memory and says so. One process at a time works on a store.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class Store {
 public:
  // Opens (creating folders as needed) the database at path; ":memory:" keeps nothing on disk.
  static std::unique_ptr<Store> Open(const std::string& path);
  // The default path: $XDG_DATA_HOME/truckgame/progress.db, else ~/.local/share/truckgame/progress.db.
  static std::string DefaultPath();
  // Copies the database at `from`, with what its journal holds, into a new file `to` (replaced if it
  // exists), without changing `from`; false with SQLite's reason when it cannot.
  static bool CopyDatabase(const std::string& from, const std::string& to, std::string& error);

  virtual ~Store() = default;
  virtual int32_t GetInt(const std::string& key, int32_t defaultValue = 0) = 0;
  virtual void SetInt(const std::string& key, int32_t value) = 0;
  virtual std::string GetString(const std::string& key, const std::string& defaultValue = "") = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual bool HasKey(const std::string& key) = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  // Path of the open database file ("" for memory).
  virtual std::string path() const = 0;
  // False once a write failed (disk full, read-only): values then live in memory only for this run.
  virtual bool healthy() const = 0;
  // True when another process has this store open: nothing was read and nothing will be written. The
  // program then refuses to run, with the store's line "the game is already running with this progress".
  virtual bool busy() const { return false; }
};

// The current engine's store, as controllers use it.
struct Prefs {
  static int32_t GetInt(const std::string& key, int32_t def = 0);
  static void SetInt(const std::string& key, int32_t v);
  static std::string GetString(const std::string& key, const std::string& def = "");
  static void SetString(const std::string& key, const std::string& v);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
};

}  // namespace engine
