#pragma once
// The driving hints that appear once the engine runs, each leaving when its step is done: "couple the
// trailer" until the trailer is coupled, then "follow the line" for a while after it. No hint shows
// while a page lies over the game (pause, a stop, pre-fail, help), so none is read through a page.
#include <vector>

#include "engine/component.h"

namespace game {

class DrivingHints : public engine::Component {
 public:
  engine::GameObject* coupleHint = nullptr;
  engine::GameObject* routeHint = nullptr;
  std::vector<engine::GameObject*> pages;  // while one is shown, no hint is
  float routeHintSeconds = 8;              // game time the route hint stays after coupling

  void Update() override;

 private:
  double coupledAt_ = -1;
};

}  // namespace game
