/*
 * Registers its object at start and remembers that it did, so destruction withdraws only a
 * registration that was made.
 */
#include "game/road/minimap_icon.h"

#include "game/road/mini_map_controller.h"

namespace game {

void MinimapIcon::Start() {
  if (!MiniMapController::instance || !iconTemplate) return;
  MiniMapController::RegisterMapObject(iconTemplate, gameObject());
  registered_ = true;
}

void MinimapIcon::OnDestroy() {
  if (registered_ && MiniMapController::instance) MiniMapController::RemoveMapObject(gameObject());
}

}  // namespace game
