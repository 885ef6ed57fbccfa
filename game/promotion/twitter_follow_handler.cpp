/*
 * Binds its object's button, if it has one, to a click that plays the sound and passes RewardCoins
 * to AdManager when that exists.
 */
#include "game/promotion/twitter_follow_handler.h"

#include "engine/ui.h"
#include "game/core/sound_manager.h"
#include "game/promotion/ad_manager.h"

namespace game {

void TwitterFollowHandler::OnCreate() {
  if (auto* b = GetComponent<engine::Button>()) b->Bind("TwitterFollowHandler.Clicked", [this] { Clicked(); });
}

void TwitterFollowHandler::Clicked() {
  PlayButtonSound();
  if (AdManager::instance) AdManager::instance->TwitterFollow(RewardCoins);
}

}  // namespace game
