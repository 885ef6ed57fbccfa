#pragma once
// Thanks the player for coins earned outside play, shows the amount and offers another rewarded video
// for more coins. Persistent, in the first scene; hidden until opened.
#include "engine/component.h"
#include "game/promotion/ad_manager.h"

namespace engine {
class Text;
}

namespace game {

class CoinsAddedPopUp : public engine::Component {
 public:
  static CoinsAddedPopUp* instance;

  engine::GameObject* PopUp = nullptr;
  engine::GameObject* CloseBtn = nullptr;
  engine::Text* Desc = nullptr;
  engine::Text* RewardDesc = nullptr;

  void OnCreate() override;
  void OnDestroy() override;

  void Open(int coins, AdManager::RewardDescType rewardDescType);
  void Close();
  // Button: another rewarded video for the orchestrator's RewardToWatchAnotherVideo coins.
  void WatchVideoClick();
};

}  // namespace game
