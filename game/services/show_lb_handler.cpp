/*
 * Answers the leaderboard button by handing the request to AdManager; with no instance, the press
 * ends after the button sound and the log line.
 */
#include "game/services/show_lb_handler.h"

#include "engine/log.h"
#include "engine/ui.h"
#include "game/core/sound_manager.h"
#include "game/promotion/ad_manager.h"

namespace game {

void ShowLBHandler::Start() {
  if (auto* b = GetComponent<engine::Button>()) b->Bind("ShowLBHandler.BuyClicked", [this] { BuyClicked(); });
}

void ShowLBHandler::BuyClicked() {
  PlayButtonSound();
  engine::Log("--- Show Leaderboards click");
  if (AdManager::instance) AdManager::instance->ShowLeaderBoards();
}

}  // namespace game
