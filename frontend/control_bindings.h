#pragma once
// The desktop's own preferences: which keys drive which action, and steering sensitivity. Kept in
// $XDG_CONFIG_HOME/truckgame/controls.json (else ~/.config/...), apart from the game's progress store.
#include <array>
#include <string>
#include <vector>

namespace frontend {

enum class Action {
  Throttle, Brake, SteerLeft, SteerRight, Handbrake, Engine, Camera, Horn, Mirror, IndicatorLeft,
  IndicatorRight, Gear, Pause, Count
};

class ControlBindings {
 public:
  static constexpr float kMinSensitivity = 0.25f;
  static constexpr float kMaxSensitivity = 3.0f;

  ControlBindings();  // the defaults
  // "throttle", "brake", ...; the name used in the file.
  static const char* ActionId(Action a);
  // "Throttle", "Steer left", ... ; the label on the controls page.
  static const char* ActionLabel(Action a);
  // The default file path from the environment; "" when neither XDG_CONFIG_HOME nor HOME is set.
  static std::string DefaultPath();

  // Key names as SDL spells them ("Up", "W", "Space", ","). Each action has one or two keys.
  const std::vector<std::string>& Keys(Action a) const { return keys_[size_t(a)]; }
  // Makes key the action's first key; a key bound to another action is taken from it.
  void Bind(Action a, const std::string& key);
  // The action a key drives, or Action::Count.
  Action ActionFor(const std::string& key) const;
  float steeringSensitivity() const { return sensitivity_; }
  void SetSteeringSensitivity(float s);
  void ResetToDefaults() { *this = ControlBindings(); }

  // A missing file keeps the defaults quietly; an unreadable or malformed one keeps them with a log
  // line; a bad entry keeps that action's default with a log line.
  void Load(const std::string& path);
  // Writes the file (creating its folder) through a temporary file; false with a log line on failure.
  bool Save(const std::string& path) const;
  std::string ToJson() const;

 private:
  std::array<std::vector<std::string>, size_t(Action::Count)> keys_;
  float sensitivity_ = 1;
};

}  // namespace frontend
