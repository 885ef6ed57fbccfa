#pragma once
// Mouse and touch on the interface: pointer down and up at canvas points as a phone sends them, the
// button held down (for its pressed look), and dragging of sliders and scroll bars. One pointer at a
// time is routed here (the mouse, or the first finger); further fingers go to the engine's pointers
// directly (engine::ui), so they hold the driving controls and tap buttons but drag nothing.
#include <functional>
#include <string>

#include "engine/math.h"

namespace engine {
class Engine;
class GameObject;
class Slider;
class Scrollbar;
class Button;
}  // namespace engine

namespace frontend {

class PointerRouter {
 public:
  explicit PointerRouter(engine::Engine& engine) : engine_(engine) {}
  // pointer: the engine's pointer number (0 the mouse, fingers from 1).
  void Down(engine::Vec2 canvasPoint, int pointer = 0);
  void Move(engine::Vec2 canvasPoint);
  void Up(engine::Vec2 canvasPoint);
  // A pointer is down through this router (it routes one at a time); -1 when none is.
  int pointer() const { return down_ ? pointerId_ : -1; }
  // The button object pressed and still under the pointer (drawn pressed), or nullptr.
  engine::GameObject* pressedButton() const;
  // Forget objects of a scene that is going away.
  void Reset();

 private:
  void Drag(engine::Vec2 p);
  bool Live(engine::GameObject* o) const;
  engine::Engine& engine_;
  engine::GameObject* pressed_ = nullptr;
  bool over_ = false;
  engine::Slider* slider_ = nullptr;
  engine::Scrollbar* scrollbar_ = nullptr;
  engine::GameObject* sliderObject_ = nullptr;
  engine::GameObject* scrollbarObject_ = nullptr;
  engine::Vec2 grab_{0};
  bool down_ = false;
  int pointerId_ = 0;
  float grabValue_ = 0;
};

}  // namespace frontend
