/*
 * Checks the level-complete page in its running scene: which level it opens, how its rows count
 * up, when the total is credited and where its buttons lead. Tests that need the page call Open,
 * which stores the progress and coins, loads the scene and notes its clock in start. RunUntil then
 * measures from start, so the times given to it are seconds since the page opened.
 */
#include <gtest/gtest.h>

#include "game/results/level_complete.h"
#include "page_support/page_fixture.h"

using game::GameEnums;
using game::LevelSelection;
using game::PageType;

namespace {

class LevelCompleteTest : public pagetest::PageTest {
 protected:
  // The level and the stored values are set before Load; a score override goes in afterwards,
  // through the loaded page's instance. A negative score keeps the page's own table.
  game::LevelComplete* Open(int level, int unlocked, int coins = 0, int score = -1) {
    LevelSelection::levelToLoad = level;
    GameEnums::SetLevelsUnlocked(unlocked);
    GameEnums::SetTotalCoins(coins);
    Load("0_LevelComplete");
    auto* lc = game::LevelComplete::instance;
    if (score >= 0) lc->levelScore[level] = score;
    start = e.time().time;
    return lc;
  }
  std::string Row(const char* name) {
    return TextOf(std::string("Canvas/ResultPanel/") + name + "Row/" + name + "Text");
  }
  double start = 0;
};

TEST_F(LevelCompleteTest, OpensTheNextLevelOnlyFromTheHighestOpenOne) {
  // Level 4 with 4 open gives 5, while replaying 2 with 5 open changes nothing. Level 7 with only
  // 6 open moves one step, to 7 and not 8.
  struct Case {
    int level, unlocked, expected;
  } cases[] = {{1, 1, 2}, {4, 4, 5}, {2, 5, 5}, {15, 15, 16}, {15, 16, 16}, {7, 6, 7}};
  for (auto c : cases) {
    Open(c.level, c.unlocked);
    Frames(1);
    EXPECT_EQ(GameEnums::LevelsUnlocked(), c.expected) << "level " << c.level << " with " << c.unlocked << " open";
  }
}

TEST_F(LevelCompleteTest, CountsUpAndCreditsTheTotalAtSevenAndAHalfSeconds) {
  AddOrchestrator();
  Open(3, 3, 200, 500);
  Frames(1);
  EXPECT_EQ(Reports(PageType::LC), 1);
  EXPECT_EQ(Row("LevelScore"), "0");

  RunUntil(start, 1.8);  // half way through the first count
  int mid = std::stoi(Row("LevelScore"));
  EXPECT_GT(mid, 100);
  EXPECT_LT(mid, 400);

  RunUntil(start, 5.9);
  EXPECT_EQ(Row("LevelScore"), "500");
  EXPECT_EQ(Row("RemainingTimeScore"), "1000");
  EXPECT_EQ(Row("PenalityScore"), "0");
  EXPECT_FALSE(Shown("Canvas/HomeBtn"));
  EXPECT_FALSE(Shown("Canvas/NextBtn"));

  RunUntil(start, 6.1);
  EXPECT_EQ(Row("TotalScore"), "1500");
  EXPECT_TRUE(Shown("Canvas/HomeBtn"));
  EXPECT_TRUE(Shown("Canvas/NextBtn"));

  RunUntil(start, 7.4);
  EXPECT_EQ(GameEnums::TotalCoins(), 200);
  // The credit adds the total to what was there: 200 + 500 + 1000 = 1700.
  RunUntil(start, 7.6);
  EXPECT_EQ(GameEnums::TotalCoins(), 1700);
  Run(5);
  EXPECT_EQ(GameEnums::TotalCoins(), 1700) << "credited once per visit";
  EXPECT_EQ(Reports(PageType::LC), 1);
}

TEST_F(LevelCompleteTest, EarliestButtonPressLeavesAfterTheCredit) {
  Open(1, 1);
  RunUntil(start, 6.1);
  Press("LevelComplete.NextBtnClicked");
  EXPECT_TRUE(Shown("Canvas/LoadingPage"));
  RunUntil(start, 7.6);
  EXPECT_EQ(e.activeSceneName(), "0_LevelComplete");
  EXPECT_EQ(GameEnums::TotalCoins(), 1500);
  // The press at 6.1 s leaves about two seconds later, near 8.1 s, so the credit at 7.5 s still
  // lands on this page.
  RunUntil(start, 8.2);
  EXPECT_EQ(e.activeSceneName(), "0_LevelSelection");
}

TEST_F(LevelCompleteTest, HomeLeadsToTheMenu) {
  Open(1, 1);
  RunUntil(start, 6.2);
  Press("LevelComplete.HomeBtnClicked");
  Run(1.9);
  EXPECT_EQ(e.activeSceneName(), "0_LevelComplete");
  Run(0.2);
  EXPECT_EQ(e.activeSceneName(), "0_MenuScene");
}

TEST_F(LevelCompleteTest, ScoresPayForTheSecondTruckAfterTwoLevels) {
  const auto& s = game::DefaultLevelScores();
  ASSERT_EQ(s.size(), 16u);
  int sum = 0;
  for (int k = 1; k <= 15; ++k) {
    EXPECT_GT(s[k], 0) << "level " << k;
    if (k > 1) { EXPECT_GE(s[k], s[k - 1]) << "later levels pay at least as much"; }
    sum += s[k] + 1000;
  }
  EXPECT_GE(s[1] + s[2] + 2000, 3000);
  EXPECT_LT(s[1] + 1000, 3000);
  // Fifteen levels at 1000 each make 15000, so the table's own scores must add up to 18000.
  EXPECT_EQ(sum, 33000);
}

TEST_F(LevelCompleteTest, LevelOutsideTheTableCountsZeroWithALogLine) {
  Open(0, 1, 50);
  RunUntil(start, 7.7);
  EXPECT_TRUE(log.Contains("no score for level 0"));
  // The missing score adds 0 but the other 1000 is still paid: 50 + 0 + 1000 = 1050.
  EXPECT_EQ(GameEnums::TotalCoins(), 1050);
  EXPECT_EQ(GameEnums::LevelsUnlocked(), 1);
}

}  // namespace
