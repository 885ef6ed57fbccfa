#pragma once
// Spinner of loading panels: turns its element about z while enabled.
#include "engine/component.h"

namespace game {

class rotateImg : public engine::Component {
 public:
  float speed = 5;      // 250 degrees per second at 5
  bool rotate = false;  // spinning is on

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
};

}  // namespace game
