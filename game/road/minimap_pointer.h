#pragma once
// The truck's pointer on the minimap: a punch of scale restarted every frame makes it pulse.
#include "engine/component.h"

namespace game {

class MinimapPointer : public engine::Component {
 public:
  void Update() override;

 private:
  int tween_ = 0;
};

}  // namespace game
