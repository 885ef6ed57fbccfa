#pragma once
// Pulses one element of a group, picked at random each time the component starts.
#include <vector>

#include "engine/component.h"
#include "engine/tween.h"

namespace game {

class RandomStoreBtnsTweener : public engine::Component {
 public:
  std::vector<engine::GameObject*> obj;  // the group
  float scalVal = 1.1f;                  // target scale on each axis
  float timeToScale = 0.6f;              // seconds
  engine::LoopType looptype = engine::LoopType::PingPong;

  void Start() override;
  // The element chosen at start (nullptr for an empty group).
  engine::GameObject* picked = nullptr;
};

}  // namespace game
