/*
 * Stores a flag one second after creation unless it is already set, so later launches schedule
 * nothing.
 */
#include "game/menus/full_screen_controller.h"

#include "engine/engine.h"
#include "engine/store.h"
#include "game/core/game_enums.h"

namespace game {

void FullScreenController::OnCreate() {
  if (engine::Prefs::GetInt(keys::kEnableFullScreen, 0) != 0) return;
  Invoke([this] { ShowFullScreen(); }, 1.0, "ShowFullScreen");
}

void FullScreenController::ShowFullScreen() { engine::Prefs::SetInt(keys::kEnableFullScreen, 1); }

}  // namespace game
