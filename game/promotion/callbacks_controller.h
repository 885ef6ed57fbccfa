#pragma once
// Where coins earned outside play are credited: rewarded videos, rating, sharing, social follows,
// notifications, the welcome gift and the watch-another-video offer. Persistent, in the first scene.
#include <cstdint>

#include "engine/component.h"
#include "game/promotion/ad_manager.h"

namespace game {

class CallbacksController : public engine::Component {
 public:
  static CallbacksController* instance;

  void OnCreate() override;
  void OnDestroy() override;

  // Pays a rewarded video shown without a callback, by the orchestrator's type and coins.
  void VideoRewardCallback(bool isRewarded);
  // Credits coins (the total stops at the largest 32-bit value) and opens the coins-added pop-up for
  // every type but the welcome gift and the watch-again reward.
  void AddCoins(int coins, AdManager::RewardDescType rewardDescType, AdManager::RewardType rewardType);
};

// The coin total after adding coins, kept within 32 bits.
int32_t SaturatingAdd(int32_t total, int32_t coins);

}  // namespace game
