#pragma once
// A text label that follows the player's coin total, so coins credited while its page is open (a
// rewarded video, a social follow) show at once; the page's own writes stay as they are.
#include "engine/component.h"

namespace engine {
class Text;
}

namespace game {

class CoinsLabel : public engine::Component {
 public:
  void Update() override;

 private:
  int shown_ = -1;
  bool first_ = true;
};

}  // namespace game
