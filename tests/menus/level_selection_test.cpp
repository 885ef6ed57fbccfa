/*
 * Checks the level selection page: which slots are locked, where the list is scrolled, the coin
 * label, and what taps and the back button do. Tests that need progress store it before they load
 * the scene, since the page takes its state from there as it opens. Taps go either through a real
 * hit test or straight to the button's handler, and the scene changes they start come seconds
 * later on the game clock.
 */
#include <gtest/gtest.h>

#include "game/menus/level_selection.h"
#include "page_support/page_fixture.h"

using game::GameEnums;
using game::LevelSelection;

namespace {

class LevelSelectionTest : public pagetest::PageTest {
 protected:
  bool Locked(int level) { return Shown("Canvas/LevelView/Content/Slot" + std::to_string(level) + "/Lock" + std::to_string(level)); }
  float Scroll() { return Obj("Canvas/ScrollBar")->GetComponent<engine::Scrollbar>()->value(); }
};

TEST_F(LevelSelectionTest, LocksAndScrollFollowTheOpenLevels) {
  struct Case {
    int open;
    // The expected values fit 0 up to 4 open levels and open / 25 from 5 on, held at 1: 5 / 25 =
    // 0.2, 16 / 25 = 0.64, while 40 / 25 = 1.6 gives 1.
    float scroll;
  } cases[] = {{1, 0}, {4, 0}, {5, 0.2f}, {15, 0.6f}, {16, 0.64f}, {40, 1}};
  for (auto c : cases) {
    GameEnums::SetLevelsUnlocked(c.open);
    Load("0_LevelSelection");
    Frames(1);
    for (int k = 1; k <= 15; ++k) EXPECT_EQ(Locked(k), k > c.open) << "level " << k << " with " << c.open << " open";
    EXPECT_FLOAT_EQ(Scroll(), c.scroll) << c.open << " open";
    EXPECT_EQ(LevelSelection::instance->levelCount, c.open);
  }
}

TEST_F(LevelSelectionTest, CoinLabelAndReport) {
  AddOrchestrator();
  Load("0_LevelSelection");
  Frames(1);
  EXPECT_EQ(TextOf("Canvas/Coins/CoinsText"), "0");
  EXPECT_EQ(Reports(game::PageType::LvlSelection), 1);
  GameEnums::SetTotalCoins(12345);
  Load("0_LevelSelection");
  Frames(1);
  EXPECT_EQ(TextOf("Canvas/Coins/CoinsText"), "12345");
}

TEST_F(LevelSelectionTest, LockTakesTheTapOnALockedLevel) {
  GameEnums::SetLevelsUnlocked(2);
  Load("0_LevelSelection");
  Run(1.5);  // slide-in done
  auto* lock3 = Obj("Canvas/LevelView/Content/Slot3/Lock3")->GetComponent<engine::Image>();
  auto* icon2 = Obj("Canvas/LevelView/Content/Slot2/Level2")->GetComponent<engine::Image>();
  // The lock itself has to be the hit, so the tap stops there and levelToLoad keeps the 0 from
  // SetUp.
  auto* hit = engine::ui::HitTest(e, lock3->CanvasPosition());
  EXPECT_EQ(hit, lock3);
  engine::ui::PointerDown(e, lock3->CanvasPosition());
  engine::ui::PointerUp(e, lock3->CanvasPosition());
  EXPECT_EQ(LevelSelection::levelToLoad, 0);
  engine::ui::PointerDown(e, icon2->CanvasPosition());
  engine::ui::PointerUp(e, icon2->CanvasPosition());
  EXPECT_EQ(LevelSelection::levelToLoad, 2);
}

TEST_F(LevelSelectionTest, TwoTapsWithinTheWaitKeepTheSecondLevel) {
  GameEnums::SetLevelsUnlocked(5);
  Load("0_LevelSelection");
  Frames(1);
  double t0 = e.time().time;
  Press("LevelSelection.LevelIconClicked", "2");
  EXPECT_TRUE(Shown("Canvas/LoadingPage"));
  Run(1);
  Press("LevelSelection.LevelIconClicked", "4");
  // The first tap's two-second timer still decides: the second tap, a second later, changes the
  // level but does not push the load back to 3 seconds.
  RunUntil(t0, 1.95);
  EXPECT_EQ(e.activeSceneName(), "0_LevelSelection");
  RunUntil(t0, 2.05);
  EXPECT_EQ(e.activeSceneName(), "0_Upgrade");
  EXPECT_EQ(LevelSelection::levelToLoad, 4);
}

TEST_F(LevelSelectionTest, BackReturnsToTheMenuAfterThreeSeconds) {
  Load("0_LevelSelection");
  Frames(1);
  Press("LevelSelection.LS_BackBtnClicked");
  Run(2.9);
  EXPECT_EQ(e.activeSceneName(), "0_LevelSelection");
  Run(0.2);
  EXPECT_EQ(e.activeSceneName(), "0_MenuScene");
}

}  // namespace
