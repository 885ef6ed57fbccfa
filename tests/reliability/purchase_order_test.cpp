// A purchase is several stored values written one after another; the game can die between any two.
// Every state a cut can leave keeps the player whole: never coins charged for a truck not owned.
#include <gtest/gtest.h>

#include <map>
#include <variant>

#include "game/garage/car_selection_handler.h"
#include "game/garage/truck_prices.h"
#include "game/garage/upgrade_handler.h"
#include "page_support/page_fixture.h"
#include "scenes/front_end_scenes.h"

namespace {

using Value = std::variant<int32_t, std::string>;
using Snapshot = std::map<std::string, Value>;

// A store in memory that keeps what the file would hold after each write.
class CutStore : public engine::Store {
 public:
  // One copy of the whole map per write or delete, in order, so cuts[i] is what a game that died
  // right after write i would leave behind.
  std::vector<Snapshot> cuts;
  // A value held under the other type reads as the default d, since std::get on the wrong
  // alternative would throw.
  int32_t GetInt(const std::string& k, int32_t d) override {
    auto it = now_.find(k);
    return it != now_.end() && std::holds_alternative<int32_t>(it->second) ? std::get<int32_t>(it->second) : d;
  }
  void SetInt(const std::string& k, int32_t v) override { Put(k, v); }
  std::string GetString(const std::string& k, const std::string& d) override {
    auto it = now_.find(k);
    return it != now_.end() && std::holds_alternative<std::string>(it->second) ? std::get<std::string>(it->second) : d;
  }
  void SetString(const std::string& k, const std::string& v) override { Put(k, v); }
  bool HasKey(const std::string& k) override { return now_.count(k) > 0; }
  void DeleteKey(const std::string& k) override {
    now_.erase(k);
    cuts.push_back(now_);
  }
  std::string path() const override { return ""; }
  bool healthy() const override { return true; }

 private:
  // The copy is taken after the assignment, so a cut includes the write that made it; writing an
  // unchanged value still adds a cut.
  void Put(const std::string& k, Value v) {
    now_[k] = std::move(v);
    cuts.push_back(now_);
  }
  Snapshot now_;
};

class PurchaseCutTest : public pagetest::PageTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PurchaseCutTest, NoCutLeavesCoinsChargedForATruckNotOwned) {
  const bool cameraTour = GetParam();
  scenes::UpgradeSceneSettings::cameraTour = cameraTour;
  auto owned = std::make_unique<CutStore>();
  // Kept as a raw pointer because SetStore takes the ownership while the test still has to read
  // the cuts.
  CutStore* store = owned.get();
  e.SetStore(std::move(owned));
  game::GameEnums::SetTotalCoins(50000);
  game::GameEnums::SetLevelsUnlocked(1);
  Load("0_Upgrade");
  Frames(2);
  // Drops the cuts of the set-up, where the coins may not be written yet and would read as 0
  // below. now_ is untouched, so later cuts still carry what the set-up stored.
  store->cuts.clear();
  if (cameraTour) {
    game::UpgradeHandler::instance->nextBtnClicked();
    game::UpgradeHandler::instance->BuyBtnClick(0);
  } else {
    game::CarSelectionHandler::Instance->NextBtnClicked();
    game::CarSelectionHandler::Instance->BuyBtnClick(0);
  }
  ASSERT_TRUE(log.Contains("Bought truck 1"));
  ASSERT_FALSE(store->cuts.empty());
  const int price = game::DefaultTruckPrices()[1];
  EXPECT_EQ(std::get<int32_t>(store->cuts.back().at(game::keys::kCoins)), 50000 - price);
  for (size_t i = 0; i < store->cuts.size(); ++i) {
    auto& s = store->cuts[i];
    int32_t coins = s.count(game::keys::kCoins) ? std::get<int32_t>(s.at(game::keys::kCoins)) : 0;
    std::string vehicle = s.count(game::keys::kVehicle) ? std::get<std::string>(s.at(game::keys::kVehicle)) : "";
    // A balance under 50000 counts as charged. Were the coins written before the vehicle string,
    // one cut would hold 50000 - price with truck 1 still missing and fail here; ownership first
    // passes.
    if (coins < 50000) { EXPECT_TRUE(game::TruckOwned(vehicle, 1)) << "cut after write " << i << ": charged, not owned"; }
  }
}

INSTANTIATE_TEST_SUITE_P(BothGaragePages, PurchaseCutTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "CameraTour" : "Showroom"; });

}  // namespace
