#pragma once
// The stars and best time under each level tile of the level selection, from the stored records.
#include <vector>

#include "engine/component.h"
#include "engine/ui.h"

namespace game {

class LevelRecordsView : public engine::Component {
 public:
  struct Tile {
    int level = 0;
    engine::Image* stars[3] = {nullptr, nullptr, nullptr};
    engine::Text* bestTime = nullptr;
  };
  std::vector<Tile> tiles;

  void Start() override { Refresh(); }
  void Refresh();
};

// A row of three stars, the first `filled` of them lit.
void ShowStars(engine::Image* const (&stars)[3], int filled);

}  // namespace game
