#include "game/promotion/youtube_subscribe_handler.h"

#include "engine/ui.h"
#include "game/core/sound_manager.h"
#include "game/promotion/ad_manager.h"

namespace game {

void YoutubeSubscribeHandler::OnCreate() {
  if (auto* b = GetComponent<engine::Button>()) b->Bind("YoutubeSubscribeHandler.Clicked", [this] { Clicked(); });
}

void YoutubeSubscribeHandler::Clicked() {
  PlayButtonSound();
  if (AdManager::instance) AdManager::instance->YoutubeSubscribe(RewardCoins);
}

}  // namespace game
