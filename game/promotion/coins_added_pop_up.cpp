/*
 * Fills in the thanks and the amount, then animates the panel and its close button. AddCoins in
 * CallbacksController opens it, and its own video button pays back through AddCoins with the
 * WatchVideoAgain type, which does not open it a second time.
 */
#include "game/promotion/coins_added_pop_up.h"

#include <string>

#include "engine/engine.h"
#include "engine/ui.h"
#include "game/core/sound_manager.h"
#include "game/promotion/callbacks_controller.h"
#include "game/promotion/pop_in.h"

namespace game {

CoinsAddedPopUp* CoinsAddedPopUp::instance = nullptr;

void CoinsAddedPopUp::OnCreate() {
  instance = this;
  // Hidden only after instance is set, so callers can still find the inactive page and open it.
  gameObject()->SetActive(false);
}

void CoinsAddedPopUp::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void CoinsAddedPopUp::Open(int coins, AdManager::RewardDescType type) {
  gameObject()->SetActive(true);
  if (Desc) {
    switch (type) {
      case AdManager::RewardDescType::WelcomeGift: break;
      case AdManager::RewardDescType::WatchVideo: Desc->text = "Thank you for Watching!"; break;
      case AdManager::RewardDescType::Sharing: Desc->text = "Thank you for Sharing!"; break;
      case AdManager::RewardDescType::Rating: Desc->text = "Thank you for Rating!"; break;
      default: Desc->text = ""; break;
    }
  }
  if (RewardDesc) RewardDesc->text = "Your reward " + std::to_string(coins) + " Coins";
  popin::DropIn(PopUp);
  // The 2.5 s delay holds the close button's animation back until well after the panel's 0.4 s
  // drop.
  popin::ScaleIn(CloseBtn, 0.5f, 2.5f);
}

void CoinsAddedPopUp::Close() {
  PlayButtonSound();
  gameObject()->SetActive(false);
}

void CoinsAddedPopUp::WatchVideoClick() {
  PlayButtonSound();
  if (!AdManager::instance) return;
  AdManager::instance->ShowRewardVideoWithCallback([](bool rewarded) {
    // This runs when the video reports back, so it captures nothing and looks up each singleton
    // again, as one may have gone since the click.
    if (!rewarded || !AdManager::instance) return;
    const int coins = AdManager::instance->RewardToWatchAnotherVideo;
    if (CallbacksController::instance)
      CallbacksController::instance->AddCoins(coins, AdManager::RewardDescType::WatchVideo,
                                              AdManager::RewardType::WatchVideoAgain);
    AdManager::instance->ShowToast(std::to_string(coins) + " coins added successfully");
    if (instance) instance->gameObject()->SetActive(false);
  });
}

}  // namespace game
