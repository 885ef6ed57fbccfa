#pragma once
// The level-selection page. The chosen level outlives every scene: the play scene, the level-complete
// and the level-fail pages read it.
#include "engine/component.h"

namespace game {

class LevelSelection : public engine::Component {
 public:
  // The chosen level, 1-based; 0 until the first choice after the process starts.
  static int levelToLoad;
};

}  // namespace game
