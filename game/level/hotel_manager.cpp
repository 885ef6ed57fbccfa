/*
 * Keeps the shared pointer to the current hotel page, clearing it only if still its own.
 */
#include "game/level/hotel_manager.h"

namespace game {

HotelManager* HotelManager::instance = nullptr;

void HotelManager::OnCreate() { instance = this; }

void HotelManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

}  // namespace game
