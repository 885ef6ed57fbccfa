// The garage's price box: every truck shows its price beside the coin, an owned one an "OWNED" badge
// as well (the first truck's price of 0 read as a free truck), and a purchase adds the badge, on both
// pages.
#include <gtest/gtest.h>

#include "game/garage/truck_prices.h"
#include "page_support/page_fixture.h"
#include "scenes/front_end_scenes.h"

using game::GameEnums;

namespace {

class GaragePriceTest : public pagetest::PageTest, public testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    scenes::UpgradeSceneSettings::cameraTour = GetParam();
    page_ = GetParam() ? "UpgradeHandler." : "CarSelectionHandler.";
  }
  void TearDown() override { scenes::UpgradeSceneSettings::cameraTour = false; }
  // What the box shows once the page has settled (the camera tour shows a price after its flight).
  std::string Box() {
    Run(1.2);
    if (!Shown("Canvas/PriceBox/PriceText") || !Shown("Canvas/PriceBox/CoinIcon")) return "no price";
    std::string box = TextOf("Canvas/PriceBox/PriceText");
    return Shown("Canvas/PriceBox/Owned") ? box + " OWNED" : box;
  }
  std::string page_;
};

TEST_P(GaragePriceTest, EveryTruckShowsItsPriceAndOwnedOnesABadge) {
  const std::string price1 = std::to_string(game::DefaultTruckPrices()[1]);
  GameEnums::SetTotalCoins(game::DefaultTruckPrices()[1]);
  Load("0_Upgrade");
  Frames(1);
  EXPECT_EQ(Box(), std::to_string(game::DefaultTruckPrices()[0]) + " OWNED");
  Press(page_ + (GetParam() ? "nextBtnClicked" : "NextBtnClicked"));
  EXPECT_EQ(Box(), price1);
  Press(page_ + "BuyBtnClick");
  EXPECT_EQ(GameEnums::VehiclesUnlocked(), "110000000000000");
  EXPECT_EQ(Box(), price1 + " OWNED");
  Press(page_ + (GetParam() ? "nextBtnClicked" : "NextBtnClicked"));
  EXPECT_EQ(Box(), std::to_string(game::DefaultTruckPrices()[2]));
}

INSTANTIATE_TEST_SUITE_P(BothPages, GaragePriceTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& p) { return p.param ? "CameraTour" : "Showroom"; });

}  // namespace
