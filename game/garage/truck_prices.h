#pragma once
// Coin prices of the 15 trucks, shared by both garage pages.
#include <string>
#include <vector>

namespace game {

// Truck 1 costs what the first two levels pay (3000); the last needs about three quarters of all the
// coins the 15 levels earn (33000).
const std::vector<int>& DefaultTruckPrices();

// The ownership string with truck i marked owned; a short or damaged string is padded with "0" to the
// garage's 15 trucks and any character other than "1" counts as not owned.
std::string WithTruckOwned(const std::string& owned, int i);
// Whether truck i is owned in the string.
bool TruckOwned(const std::string& owned, int i);
// Buys truck i for price coins when it is not owned and the coins suffice, logging the outcome;
// `ownership` is the page's copy of the ownership string. True when the truck was bought.
bool TryBuyTruck(int i, int price, const std::string& ownership);

inline constexpr int kMaxTrucks = 15;

}  // namespace game
