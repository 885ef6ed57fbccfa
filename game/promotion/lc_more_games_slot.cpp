/*
 * Waits for Start because the strip deactivates itself in its own OnCreate.
 */
#include "game/promotion/lc_more_games_slot.h"

#include "game/promotion/ad_manager.h"

namespace game {

void LCMoreGamesSlot::Start() {
  if (AdManager::instance) AdManager::instance->ShowLCMoreGames();
}

}  // namespace game
