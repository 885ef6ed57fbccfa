/*
 * Turns a press of the achievements button into a sound, a log line and a call to AdManager, which
 * is skipped while no instance exists.
 */
#include "game/services/show_ach_handler.h"

#include "engine/log.h"
#include "engine/ui.h"
#include "game/core/sound_manager.h"
#include "game/promotion/ad_manager.h"

namespace game {

void ShowAchHandler::Start() {
  if (auto* b = GetComponent<engine::Button>()) b->Bind("ShowAchHandler.BuyClicked", [this] { BuyClicked(); });
}

void ShowAchHandler::BuyClicked() {
  PlayButtonSound();
  engine::Log("--- Show Achievements click");
  if (AdManager::instance) AdManager::instance->ShowAchievements();
}

}  // namespace game
