#include "game/garage/truck_prices.h"

#include "engine/log.h"
#include "game/core/game_enums.h"

namespace game {

const std::vector<int>& DefaultTruckPrices() {
  static const std::vector<int> prices = {0,     3000,  4500,  6000,  7500,  9000,  10500, 12000,
                                          13500, 15000, 17000, 19000, 21000, 23000, 25000};
  return prices;
}

bool TruckOwned(const std::string& owned, int i) { return i >= 0 && i < int(owned.size()) && owned[i] == '1'; }

std::string WithTruckOwned(const std::string& owned, int i) {
  std::string s = owned;
  if (s.size() < size_t(kMaxTrucks)) s.resize(kMaxTrucks, '0');
  for (auto& c : s)
    if (c != '1') c = '0';
  if (i >= 0 && i < int(s.size())) s[i] = '1';
  return s;
}

bool TryBuyTruck(int i, int price, const std::string& ownership) {
  int coins = GameEnums::TotalCoins();
  // The buy button is hidden on owned trucks; a stray press must not charge for one again.
  if (TruckOwned(GameEnums::VehiclesUnlocked(), i)) {
    engine::Log("Truck " + std::to_string(i) + " is already owned");
    return false;
  }
  if (coins < price) {
    engine::Log("Not enough coins for truck " + std::to_string(i) + ": " + std::to_string(coins) + " of " +
                std::to_string(price));
    return false;
  }
  std::string owned = WithTruckOwned(ownership, i);
  GameEnums::SetLatestLevelUnlocked(i);
  // The truck is owned before it is paid for: a crash between the two writes must never leave the
  // player charged for a truck they do not have.
  GameEnums::SetVehiclesUnlocked(owned);
  GameEnums::SetTotalCoins(coins - price);
  engine::Log("Bought truck " + std::to_string(i) + " for " + std::to_string(price) + " coins");
  return true;
}

}  // namespace game
