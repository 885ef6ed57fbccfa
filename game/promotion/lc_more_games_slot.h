#pragma once
// Opens the level-complete more-games strip when its page starts (the strip hides itself when created).
#include "engine/component.h"

namespace game {

class LCMoreGamesSlot : public engine::Component {
 public:
  void Start() override;
};

}  // namespace game
