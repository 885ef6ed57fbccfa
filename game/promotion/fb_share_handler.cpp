/*
 * Binds the button on its own object, if there is one, to a click that asks AdManager for a
 * Facebook share worth RewardCoins.
 */
#include "game/promotion/fb_share_handler.h"

#include "engine/ui.h"
#include "game/core/sound_manager.h"
#include "game/promotion/ad_manager.h"

namespace game {

void FBShareHandler::OnCreate() {
  if (auto* b = GetComponent<engine::Button>()) b->Bind("FBShareHandler.Clicked", [this] { Clicked(); });
}

void FBShareHandler::Clicked() {
  PlayButtonSound();
  if (AdManager::instance) AdManager::instance->FacebookShare(RewardCoins);
}

}  // namespace game
