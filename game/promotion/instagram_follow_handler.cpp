/*
 * Binds the button on its own object, if there is one, to a click that asks AdManager for an
 * Instagram follow worth RewardCoins.
 */
#include "game/promotion/instagram_follow_handler.h"

#include "engine/ui.h"
#include "game/core/sound_manager.h"
#include "game/promotion/ad_manager.h"

namespace game {

void InstagramFollowHandler::OnCreate() {
  if (auto* b = GetComponent<engine::Button>()) b->Bind("InstagramFollowHandler.Clicked", [this] { Clicked(); });
}

void InstagramFollowHandler::Clicked() {
  PlayButtonSound();
  if (AdManager::instance) AdManager::instance->InstagramFollow(RewardCoins);
}

}  // namespace game
