/*
 * Keeps the key names bound to each action and the steering sensitivity, and stores both as JSON.
 * The table in DefOf supplies ids, labels and default keys; the constructor copies the keys, and
 * Load begins from those defaults before laying the file's entries over them. Bind takes a key
 * away from its former action, which lets ActionFor return the first match it finds. Save writes
 * the text from ToJson to a temporary file and renames it into place.
 */
#include "frontend/control_bindings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/log.h"

namespace frontend {
namespace {
struct Def {
  const char* id;
  const char* label;
  std::vector<std::string> keys;
};
// The rows are indexed by the enum's value, so they must stand in the order of Action; the assert
// checks only their number. Callers must pass a value below Count.
const Def& DefOf(Action a) {
  static const Def defs[] = {
      {"throttle", "Throttle", {"Up", "W"}},
      {"brake", "Brake / reverse", {"Down", "S"}},
      {"steerLeft", "Steer left", {"Left", "A"}},
      {"steerRight", "Steer right", {"Right", "D"}},
      {"handbrake", "Handbrake", {"Space"}},
      {"engine", "Start / stop engine", {"E"}},
      {"camera", "Change camera", {"C"}},
      {"horn", "Horn", {"H"}},
      {"mirror", "Mirrors", {"M"}},
      {"indicatorLeft", "Left indicator", {","}},
      {"indicatorRight", "Right indicator", {"."}},
      {"gear", "Gear lever (D/R)", {"R"}},
      {"pause", "Pause", {"P"}},
  };
  static_assert(sizeof(defs) / sizeof(defs[0]) == size_t(Action::Count));
  return defs[size_t(a)];
}
bool SameKey(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}
// Keys the desktop keeps for itself: Escape (pause or back), F11 (full screen), F1 (this page), and
// Tab and Enter, which move and press the interface's focus.
bool Reserved(const std::string& k) {
  return SameKey(k, "Escape") || SameKey(k, "F11") || SameKey(k, "F1") || SameKey(k, "Tab") || SameKey(k, "Return") ||
         SameKey(k, "Keypad Enter");
}
}  // namespace

ControlBindings::ControlBindings() {
  for (size_t i = 0; i < size_t(Action::Count); ++i) keys_[i] = DefOf(Action(i)).keys;
}

const char* ControlBindings::ActionId(Action a) { return a < Action::Count ? DefOf(a).id : "?"; }
const char* ControlBindings::ActionLabel(Action a) { return a < Action::Count ? DefOf(a).label : "?"; }

// A variable that is set but empty counts as unset. With the empty result, Load keeps the defaults
// and Save returns false.
std::string ControlBindings::DefaultPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && *xdg) return std::string(xdg) + "/truckgame/controls.json";
  const char* home = std::getenv("HOME");
  if (home && *home) return std::string(home) + "/.config/truckgame/controls.json";
  return {};
}

// The key is first removed everywhere, from this action too, then put in front, and the list is
// cut to two. With Throttle on Up and W, binding T gives T and Up, while binding W gives W and Up.
// An action whose only key is taken is left with none.
void ControlBindings::Bind(Action a, const std::string& key) {
  if (a >= Action::Count || key.empty() || Reserved(key)) return;
  for (auto& ks : keys_) ks.erase(std::remove_if(ks.begin(), ks.end(), [&](auto& k) { return SameKey(k, key); }), ks.end());
  auto& mine = keys_[size_t(a)];
  mine.insert(mine.begin(), key);
  if (mine.size() > 2) mine.resize(2);
}

Action ControlBindings::ActionFor(const std::string& key) const {
  for (size_t i = 0; i < keys_.size(); ++i)
    for (auto& k : keys_[i])
      if (SameKey(k, key)) return Action(i);
  return Action::Count;
}

void ControlBindings::SetSteeringSensitivity(float s) {
  // clamp would let a NaN through, since its comparisons are all false.
  if (!std::isfinite(s)) return;
  sensitivity_ = std::clamp(s, kMinSensitivity, kMaxSensitivity);
}

void ControlBindings::Load(const std::string& path) {
  *this = ControlBindings();
  if (path.empty()) return;
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return;
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  // A file that failed to open has its fail bit set without reaching the end, and so lands here.
  if (!in.good() && !in.eof()) {
    engine::LogWarning("Controls file " + engine::Escaped(path) + " cannot be read; using the default controls");
    return;
  }
  // The false argument turns exceptions off; bad text gives a discarded value instead, tested
  // next.
  nlohmann::json j = nlohmann::json::parse(ss.str(), nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    engine::LogWarning("Controls file " + engine::Escaped(path) + " is not valid JSON; using the default controls");
    return;
  }
  if (j.contains("steeringSensitivity")) {
    const auto& s = j["steeringSensitivity"];
    if (s.is_number() && std::isfinite(s.get<double>()))
      SetSteeringSensitivity(s.get<float>());
    else
      engine::LogWarning("Controls file " + engine::Escaped(path) + ": steeringSensitivity is not a number; keeping 1");
  }
  // The sensitivity has been applied by now, so missing or malformed bindings do not undo it.
  if (!j.contains("bindings")) return;
  if (!j["bindings"].is_object()) {
    engine::LogWarning("Controls file " + engine::Escaped(path) + ": bindings is not an object; using the default keys");
    return;
  }
  // Entries are applied in the order of Action: when two actions list the same key, the later one
  // gets it.
  for (size_t i = 0; i < size_t(Action::Count); ++i) {
    Action a = Action(i);
    auto it = j["bindings"].find(ActionId(a));
    if (it == j["bindings"].end()) continue;
    std::vector<std::string> keys;
    bool ok = it->is_array() && !it->empty() && it->size() <= 2;
    if (ok)
      for (auto& k : *it) {
        if (!k.is_string() || k.get<std::string>().empty() || k.get<std::string>().size() > 32 || Reserved(k.get<std::string>())) {
          ok = false;
          break;
        }
        keys.push_back(k.get<std::string>());
      }
    // The whole entry is checked before any of it is bound, so one bad name leaves this action's
    // keys unchanged by the entry.
    if (!ok) {
      engine::LogWarning(std::string("Controls file ") + engine::Escaped(path) + ": the keys of " + ActionId(a) +
                         " are not one or two key names; keeping the default");
      continue;
    }
    // Applied through Bind so that a key named twice ends with one action only.
    for (auto k = keys.rbegin(); k != keys.rend(); ++k) Bind(a, *k);
    // Bind puts the newest key first, hence the backward walk. The assignment then drops defaults
    // that Bind left behind: a file with only T for the throttle would otherwise end as T and Up.
    keys_[i] = keys;
  }
}

std::string ControlBindings::ToJson() const {
  nlohmann::json j;
  j["version"] = 1;
  j["steeringSensitivity"] = std::round(sensitivity_ * 100) / 100;
  for (size_t i = 0; i < size_t(Action::Count); ++i) j["bindings"][ActionId(Action(i))] = keys_[i];
  return j.dump(2) + "\n";
}

bool ControlBindings::Save(const std::string& path) const {
  if (path.empty()) return false;
  std::error_code ec;
  std::filesystem::path p(path);
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);
  // Written beside the target, so a write that fails leaves the previous file untouched.
  std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << ToJson();
    out.flush();
    // The flush before this test pushes buffered text out, so a full disk shows up here. A folder
    // that could not be created shows up here as well, as a failed open.
    if (!out) {
      engine::LogWarning("Controls could not be saved to " + engine::Escaped(path));
      std::filesystem::remove(tmp, ec);
      return false;
    }
  }
  // The inner block has closed the stream, so a complete file is moved over the old one.
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    // The message is read before remove reuses ec.
    engine::LogWarning("Controls could not be saved to " + engine::Escaped(path) + ": " + ec.message());
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

}  // namespace frontend
