// The fuel gauge, the refill price and the filling.
#include <gtest/gtest.h>

#include "game/level/fuel_manager.h"
#include "play_fixture.h"

using leveltest::PlayScene;

namespace {
// Sets the truck's tank directly and checks what the gauge, the price and the refuelling prompt
// make of it. The manager leaves the tank unread for about the first second of a scene, so tests
// that depend on it step 1.1 s first. Filling and closing go through the prompt's own buttons, and
// the manager is reached through a static instance that needs a live PlayScene.
game::FuelManager* Fuel() { return game::FuelManager::instance; }
}  // namespace

TEST(FuelPrice, EmptyFractionOfAFullTankPrice) {
  PlayScene s(1);
  s.Seconds(1.1);
  auto* fm = Fuel();
  ASSERT_TRUE(fm->calculateFuelNow);
  struct Case {
    float level;
    const char* text;
  };
  // The price is the empty share of the 62-unit tank times $100, rounded to whole dollars: 61 left
  // gives 1 / 62 * 100 = 1.6, so $2, and 55 left gives 7 / 62 * 100 = 11.3, so $11.
  for (Case c : {Case{31, "$50"}, Case{62, "$0"}, Case{0, "$100"}, Case{61, "$2"}, Case{55, "$11"}}) {
    s.dc()->fuelTank = c.level;
    s.Frames(1);
    fm->CalculatingFuelCost();
    EXPECT_EQ(fm->fuelCostText->text, c.text) << c.level;
  }
}

TEST(FuelGauge, UntouchedInTheFirstSecondThenMirrorsTheTank) {
  engine::LogCapture log;
  PlayScene s(1);
  auto* fm = Fuel();
  float start = fm->fuelFillBar->value();
  s.dc()->fuelTank = 10;
  s.Seconds(0.5);
  EXPECT_FLOAT_EQ(fm->fuelFillBar->value(), start);
  s.Seconds(0.6);
  EXPECT_FLOAT_EQ(fm->fuelFillBar->value(), 10);
  EXPECT_TRUE(log.Contains("Full tank capacity::"));
  EXPECT_TRUE(log.Contains("Fuel Amount::62"));
}

TEST(FuelFilling, FromTwentyTheBarReachesSixtyTwoInAbout420Frames) {
  engine::LogCapture log;
  PlayScene s(1);
  s.Seconds(1.1);
  auto* fm = Fuel();
  s.dc()->fuelTank = 20;
  s.Frames(1);
  // Opens the prompt by hand, with no pump involved.
  fm->NoFuelObj->SetActive(true);
  ASSERT_TRUE(s.Press("FuelManager.FillFuel_yesBtnClicked"));
  EXPECT_FALSE(fm->fuelPromptObj->activeSelf());
  EXPECT_TRUE(fm->fuelFillingObj->activeSelf());
  int frames = 0;
  while (fm->increasefuel && frames < 1000) {
    s.Frames(1);
    ++frames;
  }
  // Filling adds about 0.1 units a frame: (62 - 20) / 0.1 = 420 frames.
  EXPECT_NEAR(frames, 420, 3);
  EXPECT_TRUE(log.Contains("tank full"));
  EXPECT_FLOAT_EQ(s.dc()->fuelTank, 62);
  EXPECT_TRUE(fm->closeBtn->activeSelf());
  EXPECT_TRUE(fm->tankFulltext->gameObject()->activeSelf());
  ASSERT_TRUE(s.Press("FuelManager.FillFuel_CloseBtnClicked"));
  EXPECT_FALSE(fm->NoFuelObj->activeSelf());
  EXPECT_TRUE(fm->fuelPromptObj->activeSelf()) << "ready for the next pump";
  EXPECT_FALSE(fm->closeBtn->activeSelf());
  EXPECT_FLOAT_EQ(fm->FuelFillingImg->value(), 0);
}

TEST(FuelPrompt, CancelWithFuelClosesForGoodButAnEmptyTankReopensIt) {
  PlayScene s(1);
  s.Seconds(1.1);
  auto* fm = Fuel();
  fm->NoFuelObj->SetActive(true);
  ASSERT_TRUE(s.Press("FuelManager.CancelBtnClicked"));
  s.Seconds(1);
  EXPECT_FALSE(fm->NoFuelObj->activeSelf());
  // Empty: the prompt insists and the truck is held.
  s.dc()->fuelTank = 0;
  s.Seconds(0.2);
  EXPECT_TRUE(fm->NoFuelObj->activeSelf());
  EXPECT_TRUE(s.TruckFrozen());
  ASSERT_TRUE(s.Press("FuelManager.CancelBtnClicked"));
  // With the tank still empty, cancelling holds for less than 0.15 s before the prompt is back.
  s.Seconds(0.15);
  EXPECT_TRUE(fm->NoFuelObj->activeSelf());
}
