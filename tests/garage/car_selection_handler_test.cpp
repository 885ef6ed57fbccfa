/*
 * Drives the truck showroom through its buttons and compares what the page shows with the saved
 * coins, ownership and truck choice. Tests that need a particular state write it through GameEnums
 * before Open(), because the page chooses its first truck and starts the prompt's delay on
 * opening. Saved values survive a second Open() within a test, which then stands for a later
 * visit. Run() advances time across the delayed prompt and scene changes, with checks just before
 * and just after each is due.
 */
#include <gtest/gtest.h>

#include "game/garage/car_selection_handler.h"
#include "game/garage/truck_prices.h"
#include "page_support/page_fixture.h"
#include "scenes/front_end_scenes.h"

using game::CarSelectionHandler;
using game::GameEnums;

namespace {

class ShowroomTest : public pagetest::PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    // Set before Open() loads the scene, so that the showroom comes up without the tour.
    scenes::UpgradeSceneSettings::cameraTour = false;
  }
  void Open() {
    Load("0_Upgrade");
    Frames(1);
  }
  bool SelectShown() { return Shown("Canvas/SelectBtn"); }
  bool BuyShown() { return Shown("Canvas/BuyBtn"); }
  bool Prompt() { return Shown("Canvas/ForcePurchase"); }
  // Returns the index only if exactly one truck is visible, and -2 for none or several. If trucks
  // 1 and 5 were both shown, count would be 2 and the result -2, so every check of an index also
  // proves the others hidden.
  int ActiveTruck() {
    int found = -1, count = 0;
    for (int i = 0; i < 15; ++i)
      if (Shown("Turntable/Truck" + std::to_string(i))) found = i, ++count;
    return count == 1 ? found : -2;
  }
  std::string Price() { return TextOf("Canvas/PriceBox/PriceText"); }
  std::string Coins() { return TextOf("Canvas/Coins/CoinsText"); }
};

TEST_F(ShowroomTest, FreshInstallOpensOnTheOwnedFirstTruck) {
  // Added before the page opens, so that it is there to receive the page's report counted at the
  // end.
  AddOrchestrator();
  Open();
  EXPECT_EQ(CarSelectionHandler::carIndex, 0);
  EXPECT_EQ(ActiveTruck(), 0);
  EXPECT_TRUE(SelectShown());
  EXPECT_FALSE(BuyShown());
  EXPECT_EQ(Price(), "0");
  EXPECT_EQ(Coins(), "0");
  EXPECT_EQ(Reports(game::PageType::Upgrade), 1);
}

TEST_F(ShowroomTest, PurchasePromptOnlyAtExactlyThreeOpenLevels) {
  // Testing the neighbours 2 and 4 as well pins the condition to equality; a "three or more" rule
  // would fail on the last pass.
  for (int open : {2, 3, 4}) {
    GameEnums::SetLevelsUnlocked(open);
    Open();
    EXPECT_EQ(CarSelectionHandler::carIndex, open == 3 ? 1 : 0) << open;
    EXPECT_EQ(ActiveTruck(), open == 3 ? 1 : 0) << open;
    EXPECT_FALSE(Prompt());
    if (open == 3) { EXPECT_FALSE(SelectShown()) << "an unowned truck is never offered for select"; }
    // The prompt is due about one second after opening: still hidden after 0.95 s, and visible
    // once another 0.1 s has passed.
    Run(0.95);
    EXPECT_FALSE(Prompt());
    Run(0.1);
    EXPECT_EQ(Prompt(), open == 3) << open;
  }
}

TEST_F(ShowroomTest, PurchasePromptTellsTheTruthAboutTheCoins) {
  const int price = game::DefaultTruckPrices()[1];
  GameEnums::SetLevelsUnlocked(3);
  // One coin short is the tightest case that must still give the "finish levels" text; the exact
  // price below must give the other one.
  GameEnums::SetTotalCoins(price - 1);
  Open();
  Run(1.1);
  ASSERT_TRUE(Prompt());
  EXPECT_EQ(TextOf("Canvas/ForcePurchase/Text"), "This truck costs " + std::to_string(price) + " coins, you have " +
                                                     std::to_string(price - 1) + ": finish levels to earn the rest!");
  GameEnums::SetTotalCoins(price);
  Open();
  Run(1.1);
  EXPECT_EQ(TextOf("Canvas/ForcePurchase/Text"), "You have enough coins for this truck: buy it now!");
}

TEST_F(ShowroomTest, BuyingWithExactlyThePriceAndWithOneCoinLess) {
  int price = game::DefaultTruckPrices()[1];
  GameEnums::SetLevelsUnlocked(3);
  GameEnums::SetTotalCoins(price - 1);
  Open();
  Run(1.1);
  Press("CarSelectionHandler.BuyBtnClick");
  EXPECT_EQ(GameEnums::TotalCoins(), price - 1);
  // Ownership is a string of fifteen characters, one per truck by index, with '1' for owned. A
  // refused purchase leaves only truck 0 owned.
  EXPECT_EQ(GameEnums::VehiclesUnlocked(), "100000000000000");
  EXPECT_EQ(GameEnums::LatestLevelUnlocked(), 0);
  EXPECT_TRUE(BuyShown());
  EXPECT_TRUE(Prompt());

  GameEnums::SetTotalCoins(price);
  Open();
  Run(1.1);
  Press("CarSelectionHandler.BuyBtnClick");
  EXPECT_EQ(GameEnums::TotalCoins(), 0);
  EXPECT_EQ(Coins(), "0");
  EXPECT_EQ(GameEnums::VehiclesUnlocked(), "110000000000000");
  // Despite its name, this value holds the index of the truck bought last: 1 here, and 5 in the
  // next test.
  EXPECT_EQ(GameEnums::LatestLevelUnlocked(), 1);
  EXPECT_TRUE(SelectShown());
  EXPECT_FALSE(BuyShown());
  EXPECT_FALSE(Prompt());
}

TEST_F(ShowroomTest, BoughtTruckOpensTheNextVisitAndIsSelectedForPlay) {
  GameEnums::SetTotalCoins(100000);
  Open();
  // Browsing passes over unowned trucks freely, so five presses from truck 0 end on truck 5.
  for (int i = 0; i < 5; ++i) Press("CarSelectionHandler.NextBtnClicked");
  EXPECT_EQ(ActiveTruck(), 5);
  EXPECT_EQ(Price(), std::to_string(game::DefaultTruckPrices()[5]));
  Press("CarSelectionHandler.BuyBtnClick");
  EXPECT_EQ(GameEnums::VehiclesUnlocked()[5], '1');
  EXPECT_EQ(GameEnums::LatestLevelUnlocked(), 5);
  // The coin check that follows expects the price of truck 5 to have been deducted once, not
  // twice.
  CarSelectionHandler::Instance->BuyBtnClick(0);  // a stray buy on an owned truck charges nothing
  EXPECT_EQ(GameEnums::TotalCoins(), 100000 - game::DefaultTruckPrices()[5]);

  Open();
  EXPECT_EQ(ActiveTruck(), 5);
  EXPECT_TRUE(SelectShown());
  Press("CarSelectionHandler.SelectBtnClicked");
  EXPECT_EQ(GameEnums::currentVehicleNum, 5);
  EXPECT_TRUE(Shown("Canvas/LoadingPage"));
  // The play scene loads about 1.5 seconds after selecting: not yet at 1.45 s, but active by 1.55
  // s.
  Run(1.45);
  EXPECT_EQ(e.activeSceneName(), "0_Upgrade");
  Run(0.1);
  EXPECT_EQ(e.activeSceneName(), scenes::kPlaySceneName);
}

TEST_F(ShowroomTest, NextAndPreviousStopAtTheEnds) {
  Open();
  Press("CarSelectionHandler.PrevBtnClicked");
  EXPECT_EQ(CarSelectionHandler::carIndex, 0);
  EXPECT_EQ(ActiveTruck(), 0);
  Press("CarSelectionHandler.NextBtnClicked");
  auto* t0 = Obj("Turntable/Truck0");
  EXPECT_FLOAT_EQ(t0->localPosition().y, 1.0f);
  // With the press above this makes 21 steps from truck 0, far more than the fifteen trucks allow,
  // so the index has to stop at 14 without wrapping.
  for (int i = 0; i < 20; ++i) Press("CarSelectionHandler.NextBtnClicked");
  EXPECT_EQ(CarSelectionHandler::carIndex, 14);
  EXPECT_EQ(ActiveTruck(), 14);
  EXPECT_TRUE(BuyShown());
  EXPECT_EQ(Price(), std::to_string(game::DefaultTruckPrices()[14]));
  Press("CarSelectionHandler.PrevBtnClicked");
  EXPECT_EQ(ActiveTruck(), 13);
}

TEST_F(ShowroomTest, BackResetsTheIndexButNotTheTruckForPlay) {
  // The value 3 matches neither truck 0 nor truck 1, the two visited here, so a write by any of
  // these steps would be noticed.
  GameEnums::currentVehicleNum = 3;
  Open();
  Press("CarSelectionHandler.NextBtnClicked");
  Press("CarSelectionHandler.BackBtnClicked");
  EXPECT_EQ(CarSelectionHandler::carIndex, 0);
  EXPECT_EQ(GameEnums::currentVehicleNum, 3);
  Run(0.95);
  EXPECT_EQ(e.activeSceneName(), "0_Upgrade");
  Run(0.1);
  EXPECT_EQ(e.activeSceneName(), "0_LevelSelection");
}

TEST_F(ShowroomTest, DamagedStoreValuesOpenSafely) {
  // Valid truck indices run from 0 to 14, so 99 is logged as out of range and the page falls back
  // to truck 0. The ownership string is both too short and malformed; buying truck 1 below must
  // leave a full fifteen-character one.
  GameEnums::SetLatestLevelUnlocked(99);
  GameEnums::SetVehiclesUnlocked("1x");
  GameEnums::SetTotalCoins(5000);
  Open();
  EXPECT_EQ(ActiveTruck(), 0);
  EXPECT_TRUE(log.Contains("out of range"));
  Press("CarSelectionHandler.NextBtnClicked");
  Press("CarSelectionHandler.BuyBtnClick");
  EXPECT_EQ(GameEnums::VehiclesUnlocked(), "110000000000000");
}

TEST_F(ShowroomTest, PricesRiseAndTheLastTruckNeedsMostOfTheGame) {
  const auto& p = game::DefaultTruckPrices();
  ASSERT_EQ(p.size(), 15u);
  EXPECT_EQ(p[0], 0);
  // Starts at 1 because each price is compared with the one before; equal neighbours fail too.
  for (size_t i = 1; i < p.size(); ++i) EXPECT_GT(p[i], p[i - 1]);
  // Together the two bounds keep the last price above 16500 and no higher than 33000.
  EXPECT_GT(p[14], 33000 / 2);
  EXPECT_LE(p[14], 33000);
}

}  // namespace
