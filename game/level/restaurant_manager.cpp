/*
 * Keeps the static instance pointer in step with the page's lifetime; RestStopPage does the rest.
 */
#include "game/level/restaurant_manager.h"

namespace game {

RestaurantManager* RestaurantManager::instance = nullptr;

void RestaurantManager::OnCreate() { instance = this; }

void RestaurantManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

}  // namespace game
