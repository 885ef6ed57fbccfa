#pragma once
// Keyboard and gamepad focus on the interface: which button a player without a pointer has picked,
// moved in reading order (Tab) or towards a direction (arrows, d-pad), and pressed as a tap would.
// Only buttons a tap could reach count: active, interactable, on the canvas, and not covered by
// anything that takes pointer hits (a page's dimmer hides the HUD under it).
#include <vector>

#include "engine/math.h"

namespace engine {
class Engine;
class GameObject;
class Button;
}  // namespace engine

namespace frontend {

class FocusNavigator {
 public:
  explicit FocusNavigator(engine::Engine& engine);
  ~FocusNavigator();
  FocusNavigator(const FocusNavigator&) = delete;
  FocusNavigator& operator=(const FocusNavigator&) = delete;

  // The buttons a tap could reach now, in reading order (rows from the top, left to right).
  std::vector<engine::Button*> Reachable() const;
  // The focused button, or nullptr (none yet, or it went away or was covered).
  engine::Button* focused() const;
  // Next (+1) or previous (-1) in reading order, wrapping; from no focus, the first or the last.
  void Step(int direction);
  // The nearest reachable button towards dir (canvas axes, y up); from no focus, the first.
  void Move(engine::Vec2 dir);
  // Presses the focused button through its handler as a tap would; false when nothing is focused.
  bool Press();
  // The pointer took over: no focus until the next navigation key.
  void Clear();
  // Once a frame: forgets a focus that went away; with autoRefocus (front-end pages, where the
  // player navigates on keys) a lost focus moves to the first button of what is shown now.
  void Update(bool autoRefocus);
  bool active() const { return active_; }

 private:
  bool Reachable(engine::Button* b) const;
  engine::Button* Live() const;
  void Focus(engine::Button* b);

  engine::Engine& engine_;
  engine::GameObject* object_ = nullptr;  // the focused button's object
  bool active_ = false;                   // navigation keys in use since the pointer last was
  int sceneToken_ = -1;
  int idleFrames_ = 0;
};

}  // namespace frontend
