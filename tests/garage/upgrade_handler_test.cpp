/*
 * Drives the garage page with the camera-tour setting on, pressing buttons by handler name and
 * reading back visible objects, texts and the stored game state. The fixture sets the flag first,
 * then a test stores any coins or levels it needs, and only then does Open load the scene and run
 * one frame. The flight is timed from a clock reading taken just before the press.
 */
#include <gtest/gtest.h>

#include "game/garage/truck_prices.h"
#include "game/garage/upgrade_handler.h"
#include "page_support/page_fixture.h"
#include "scenes/front_end_scenes.h"

using game::GameEnums;
using game::UpgradeHandler;

namespace {

class CameraTourTest : public pagetest::PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    // Shared by all tests in the process, so TearDown has to clear it again or later tests would
    // load the page with it on.
    scenes::UpgradeSceneSettings::cameraTour = true;
  }
  void TearDown() override { scenes::UpgradeSceneSettings::cameraTour = false; }
  void Open() {
    Load("0_Upgrade");
    Frames(1);
  }
  std::string Price() { return TextOf("Canvas/PriceBox/PriceText"); }
};

TEST_F(CameraTourTest, OpensOnTheFirstTruckAndReports) {
  AddOrchestrator();
  GameEnums::SetLatestLevelUnlocked(4);
  Open();
  EXPECT_EQ(UpgradeHandler::truckIndex, 0);
  EXPECT_TRUE(Shown("Canvas/SelectBtn"));
  EXPECT_FALSE(Shown("Canvas/BuyBtn"));
  EXPECT_EQ(Reports(game::PageType::Upgrade), 1);
}

TEST_F(CameraTourTest, FlightMovesTheCameraHidesTheInterfaceAndShowsThePriceLate) {
  Open();
  Run(1.2);
  auto* cam = Obj("GarageCamera");
  auto* point1 = Obj("ParkedTrucks/CameraPos1");
  double t0 = e.time().time;
  Press("UpgradeHandler.nextBtnClicked");
  EXPECT_TRUE(Shown("ParkedTrucks/Truck1"));
  EXPECT_TRUE(Shown("ParkedTrucks/Truck0")) << "visited trucks stay parked";
  EXPECT_TRUE(Shown("Canvas/BuyBtn"));
  RunUntil(t0, 0.2);
  EXPECT_FALSE(Shown("Canvas/Title"));
  EXPECT_EQ(Price(), "0");
  RunUntil(t0, 0.55);
  EXPECT_EQ(Price(), std::to_string(game::DefaultTruckPrices()[1]));
  RunUntil(t0, 1.1);
  EXPECT_NEAR(glm::distance(cam->position(), point1->position()), 0, 0.01);
  EXPECT_FALSE(Shown("Canvas/Title"));
  RunUntil(t0, 1.2);
  EXPECT_TRUE(Shown("Canvas/Title"));
}

TEST_F(CameraTourTest, BuySelectAndTheEnds) {
  // Exactly the price of truck 1, so buying it must leave 0 coins.
  GameEnums::SetTotalCoins(game::DefaultTruckPrices()[1]);
  Open();
  Press("UpgradeHandler.PrevbtnClicked");
  EXPECT_EQ(UpgradeHandler::truckIndex, 0);
  Press("UpgradeHandler.nextBtnClicked");
  Run(1.3);
  Press("UpgradeHandler.BuyBtnClick");
  EXPECT_EQ(GameEnums::TotalCoins(), 0);
  EXPECT_EQ(GameEnums::VehiclesUnlocked(), "110000000000000");
  EXPECT_EQ(GameEnums::LatestLevelUnlocked(), 1);
  EXPECT_TRUE(Shown("Canvas/SelectBtn"));
  // From index 1, 13 presses reach 14 and the other 7 must leave it there; 13 presses back from 14
  // then give 1.
  for (int i = 0; i < 20; ++i) Press("UpgradeHandler.nextBtnClicked");
  EXPECT_EQ(UpgradeHandler::truckIndex, 14);
  for (int i = 0; i < 13; ++i) Press("UpgradeHandler.PrevbtnClicked");
  EXPECT_EQ(UpgradeHandler::truckIndex, 1);
  Run(1.3);
  Press("UpgradeHandler.SelectBtnClicked");
  EXPECT_EQ(GameEnums::selectedTruck(), 1);
  EXPECT_EQ(GameEnums::currentVehicleNum, 1);
  Run(1.6);
  EXPECT_EQ(e.activeSceneName(), scenes::kPlaySceneName);
}

TEST_F(CameraTourTest, BackGoesToTheMenuAfterTwoSeconds) {
  Open();
  Press("UpgradeHandler.Upgrade_BackBtnClicked");
  // Checked on both sides of the two seconds: still here after 1.9 s, gone after 2.1 s.
  Run(1.9);
  EXPECT_EQ(e.activeSceneName(), "0_Upgrade");
  Run(0.2);
  EXPECT_EQ(e.activeSceneName(), "0_MenuScene");
}

}  // namespace
