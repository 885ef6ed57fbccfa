#pragma once
// The windscreen wipers drawn over the view: while the wipers' animator is enabled (the wipers button,
// see GameManager::WipersBtnClicked) the blades sweep across the bottom of the screen once a second;
// while it is off they are not drawn, so no resting blade lies across the HUD.
#include <vector>

#include "engine/component.h"
#include "engine/ui.h"

namespace game {

class WiperBlades : public engine::Component {
 public:
  std::vector<engine::Image*> blades;  // each turns about its lower end, where it is placed
  float sweepDegrees = 65;             // either side of upright
  void Start() override;
  void Update() override;

 private:
  std::vector<engine::Vec2> pivots_;
};

}  // namespace game
