#pragma once
// A page of the framework's sample scenes: reports its page type whenever it is shown, shows the
// sample coins, and offers a rewarded video and the way on.
#include <string>

#include "engine/component.h"
#include "game/promotion/page_type.h"

namespace engine {
class Text;
}

namespace game {

class SamplePage : public engine::Component {
 public:
  PageType pageType = PageType::Menu;
  int LvlNo = 1;
  int score = 0;
  engine::Text* CoinsTxt = nullptr;

  void OnEnable() override;
  void UpdateCoins();
  // Loads a sample scene by name.
  void GoTo(const std::string& scene);
  // A rewarded video paid through the reward callbacks.
  void WatchVideoClick();
};

}  // namespace game
