/*
 * Credits earned coins to the game's total and announces them. A video's result enters at
 * VideoRewardCallback, which takes the reward type and amount from AdManager and hands a coin
 * reward on to AddCoins. Callers that already know the amount, such as the coins-added pop-up, go
 * straight to AddCoins.
 */
#include "game/promotion/callbacks_controller.h"

#include <cstdint>
#include <limits>

#include "engine/log.h"
#include "game/core/game_enums.h"
#include "game/promotion/coins_added_pop_up.h"

namespace game {

CallbacksController* CallbacksController::instance = nullptr;

void CallbacksController::OnCreate() { instance = this; }
void CallbacksController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

int32_t SaturatingAdd(int32_t total, int32_t coins) {
  // Both operands are widened first because overflow in signed 32-bit addition is undefined. For
  // example, 2147483000 + 1000 gives 2147484000 here and is returned as 2147483647.
  const int64_t sum = int64_t(total) + int64_t(coins);
  if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return int32_t(sum);
}

void CallbacksController::VideoRewardCallback(bool isRewarded) {
  if (!isRewarded || !AdManager::instance) return;
  auto* ad = AdManager::instance;
  switch (ad->VideoRewardType) {
    case AdManager::RewardType::Coins:
      engine::Log("------ Give coins as reward");
      AddCoins(ad->VideoRewardCoins, AdManager::RewardDescType::WatchVideo, AdManager::RewardType::Coins);
      break;
    case AdManager::RewardType::DoubleCoins:
      engine::Log("----- Give Double coins as reward");
      break;
    case AdManager::RewardType::Resume:
      engine::Log("----- Resume Game play");
      break;
    default:
      break;
  }
}

void CallbacksController::AddCoins(int coins, AdManager::RewardDescType rewardDescType,
                                   AdManager::RewardType rewardType) {
  GameEnums::SetTotalCoins(SaturatingAdd(GameEnums::TotalCoins(), coins));
  // A WatchVideoAgain reward comes from the pop-up's own button, whose callback hides the pop-up
  // right after this call, so it is not opened again.
  if (rewardType != AdManager::RewardType::WelcomeGift && rewardType != AdManager::RewardType::WatchVideoAgain &&
      CoinsAddedPopUp::instance)
    CoinsAddedPopUp::instance->Open(coins, rewardDescType);
}

}  // namespace game
