// The framework's sample menu and the chain of sample pages that report every page type.
#include <string>
#include <vector>

#include "game/promotion/coins_added_pop_up.h"
#include "game/promotion/menu_sample.h"
#include "promo_fixture.h"

namespace promo_test {
namespace {

// Walks the sample scenes and checks the page type each one logs, plus the coin balance the sample
// menu keeps for itself. Every test starts from a booted engine, switches scenes with Load and
// finds buttons by object path. In the chain test each press relies on the page opened by the
// press before it, so the order matters.
class SampleTest : public PromoTest {
 protected:
  void SetUp() override {
    PromoTest::SetUp();
    BootQuiet();
  }
  void Load(const char* scene) {
    // The scene switch takes effect during later frames, so they must run before objects or log
    // lines are checked.
    engine.LoadScene(scene);
    Frame();
    Frame();
  }
  engine::Button* Btn(const std::string& path) {
    auto* o = engine.FindObject(path);
    // A wrong path gives null, which the callers press without checking.
    return o ? o->GetComponent<engine::Button>() : nullptr;
  }
  // Reads as 100 until a balance is stored, matching the menu's first text.
  int MyCoins() { return engine::Prefs::GetInt(game::keys::kMyCoins, 100); }
};

TEST_F(SampleTest, MenuShowsItsCoinsReportsAndPaysAWatchedVideo) {
  Load(scenes::kMenuSample);
  auto& menu = *game::MenuSample::instance;
  EXPECT_EQ(menu.CoinsTxt->text, "Coins:100");
  EXPECT_TRUE(log.Contains("----- RunActions pageType=Menu"));

  net1->videoAvailable = true;
  // The reward comes before the close; 100 + 1000 gives the 1100 below.
  net1->videoScript = {&Net1::onVideoRewarded, &Net1::onVideoClosed};
  menu.WatchVideo();
  Frame();
  EXPECT_TRUE(log.Contains("---- MenuWatchVideo Click"));
  EXPECT_TRUE(log.Contains("------ Menu Watched video successfully"));
  EXPECT_EQ(MyCoins(), 1100);
  EXPECT_EQ(menu.CoinsTxt->text, "Coins:1100");
  EXPECT_EQ(Coins(), 0) << "the sample's coins are its own";
  EXPECT_EQ(game::CoinsAddedPopUp::instance->RewardDesc->text, "Your reward 1000 Coins");

  menu.PlayClick();
  Frame();
  EXPECT_TRUE(log.Contains("PlayClick"));
  EXPECT_EQ(engine.activeSceneName(), scenes::kLevelSelectionSample);
}

TEST_F(SampleTest, TheSampleChainReportsEveryPageType) {
  Load(scenes::kLevelSelectionSample);
  EXPECT_TRUE(log.Contains("----- RunActions pageType=LvlSelection"));
  Load(scenes::kUpgradeSample);
  EXPECT_TRUE(log.Contains("----- RunActions pageType=Upgrade"));
  Load(scenes::kInGameSample);
  EXPECT_TRUE(log.Contains("----- RunActions pageType=InGame"));

  Btn("Canvas/InGameSamplePage/FailBtn")->Press();
  // No frame is needed here: the press itself opens the next page.
  EXPECT_TRUE(log.Contains("----- RunActions pageType=PreLF"));
  Btn("Canvas/PreLevelFailSamplePage/CloseBtn")->Press();
  EXPECT_TRUE(log.Contains("----- RunActions pageType=LF"));
  Btn("Canvas/LevelFailSamplePage/RetryBtn")->Press();
  // Retry goes back to the in-game page, whose button is found only after these frames.
  Frame();
  Frame();
  Btn("Canvas/InGameSamplePage/CompleteBtn")->Press();
  EXPECT_TRUE(log.Contains("----- RunActions pageType=LC"));
  Btn("Canvas/LevelCompleteSamplePage/MenuBtn")->Press();
  Frame();
  EXPECT_EQ(engine.activeSceneName(), scenes::kMenuSample);
}

}  // namespace
}  // namespace promo_test
