// Temporary in-memory store; replaced by the SQLite store.
#include <map>

#include "engine/engine.h"
#include "engine/store.h"

namespace engine {
namespace {
// Keeps values in two maps, one per type, with a key in at most one of them, so the presence check
// and the delete go through both maps. The contents vanish with the object.
class MemoryStore : public Store {
 public:
  // A key stored as a string counts as absent here and yields the default; nothing is converted.
  int32_t GetInt(const std::string& k, int32_t d) override {
    auto it = ints_.find(k);
    return it == ints_.end() ? d : it->second;
  }
  // Erasing the other type's entry keeps a key single-typed: after SetString("a", "5") and
  // SetInt("a", 7), GetString("a") returns its default, not the stale "5".
  void SetInt(const std::string& k, int32_t v) override { ints_[k] = v; strs_.erase(k); }
  std::string GetString(const std::string& k, const std::string& d) override {
    auto it = strs_.find(k);
    return it == strs_.end() ? d : it->second;
  }
  void SetString(const std::string& k, const std::string& v) override { strs_[k] = v; ints_.erase(k); }
  bool HasKey(const std::string& k) override { return ints_.count(k) || strs_.count(k); }
  void DeleteKey(const std::string& k) override { ints_.erase(k); strs_.erase(k); }
  std::string path() const override { return ""; }
  bool healthy() const override { return true; }

 private:
  std::map<std::string, int32_t> ints_;
  std::map<std::string, std::string> strs_;
};
}  // namespace
// The path is ignored, so each call returns a separate, empty store.
std::unique_ptr<Store> Store::Open(const std::string&) { return std::make_unique<MemoryStore>(); }
std::string Store::DefaultPath() { return ":memory:"; }

// The engine is looked up on every call, so these follow whichever one is current.
int32_t Prefs::GetInt(const std::string& k, int32_t d) { return Engine::Current().store().GetInt(k, d); }
void Prefs::SetInt(const std::string& k, int32_t v) { Engine::Current().store().SetInt(k, v); }
std::string Prefs::GetString(const std::string& k, const std::string& d) {
  return Engine::Current().store().GetString(k, d);
}
void Prefs::SetString(const std::string& k, const std::string& v) { Engine::Current().store().SetString(k, v); }
bool Prefs::HasKey(const std::string& k) { return Engine::Current().store().HasKey(k); }
void Prefs::DeleteKey(const std::string& k) { Engine::Current().store().DeleteKey(k); }
}  // namespace engine
