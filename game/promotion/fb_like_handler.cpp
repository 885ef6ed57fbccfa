/*
 * Binds the button on its own object, if there is one, to a click that asks AdManager for a like
 * worth RewardCoins.
 */
#include "game/promotion/fb_like_handler.h"

#include "engine/ui.h"
#include "game/core/sound_manager.h"
#include "game/promotion/ad_manager.h"

namespace game {

void FBLikeHandler::OnCreate() {
  if (auto* b = GetComponent<engine::Button>()) b->Bind("FBLikeHandler.Clicked", [this] { Clicked(); });
}

void FBLikeHandler::Clicked() {
  PlayButtonSound();
  if (AdManager::instance) AdManager::instance->FBLike(RewardCoins);
}

}  // namespace game
