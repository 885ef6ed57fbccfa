#include "game/garage/truck_prices.h"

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

}  // namespace game
