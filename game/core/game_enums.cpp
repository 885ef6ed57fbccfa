/*
 * Backs each accessor with one key in the preferences store and supplies the value a missing key
 * reads as. Numbers are not range-checked on the way in or out, so callers must cope with odd
 * stored values. The two statics stay outside the store and are lost when the process ends.
 */
#include "game/core/game_enums.h"

#include "engine/store.h"

namespace game {
using engine::Prefs;

int32_t GameEnums::currentVehicleNum = 1;
int32_t GameEnums::currentLevelNumber = 1;

void GameEnums::ResetProcessState() {
  currentVehicleNum = 1;
  currentLevelNumber = 1;
}

int32_t GameEnums::TotalCoins() { return Prefs::GetInt(keys::kCoins, 0); }
void GameEnums::SetTotalCoins(int32_t v) { Prefs::SetInt(keys::kCoins, v); }
// The default string has "1" at index 0 and fourteen zeros, so a new player owns just the first
// truck.
std::string GameEnums::VehiclesUnlocked() { return Prefs::GetString(keys::kVehicle, keys::kDefaultVehicles); }
void GameEnums::SetVehiclesUnlocked(const std::string& v) { Prefs::SetString(keys::kVehicle, v); }
int32_t GameEnums::LevelsUnlocked() { return Prefs::GetInt(keys::kLevels, 1); }
void GameEnums::SetLevelsUnlocked(int32_t v) { Prefs::SetInt(keys::kLevels, v); }
// Holds a truck index: TryBuyTruck stores the truck just bought and the showroom garage opens on
// it.
int32_t GameEnums::LatestLevelUnlocked() { return Prefs::GetInt(keys::kLatestLevelUnlocked, 0); }
void GameEnums::SetLatestLevelUnlocked(int32_t v) { Prefs::SetInt(keys::kLatestLevelUnlocked, v); }
int32_t GameEnums::Sound() { return Prefs::GetInt(keys::kSound, 0); }
void GameEnums::SetSound(int32_t v) { Prefs::SetInt(keys::kSound, v); }
int32_t GameEnums::selectedTruck() { return Prefs::GetInt(keys::kSelectedTruck, 1); }
void GameEnums::SetselectedTruck(int32_t v) { Prefs::SetInt(keys::kSelectedTruck, v); }
int32_t GameEnums::Help() { return Prefs::GetInt(keys::kHelp, 0); }
void GameEnums::SetHelp(int32_t v) { Prefs::SetInt(keys::kHelp, v); }

}  // namespace game
