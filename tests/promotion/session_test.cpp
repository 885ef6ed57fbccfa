// A whole session from a fresh store, driven through the game's own buttons: the welcome gift, the
// menu, a level completed with the rate pop-up at a configured level, and a rewarded video for coins.
#include <string>
#include <vector>

#include "game/menus/level_selection.h"
#include "game/promotion/coins_added_pop_up.h"
#include "game/promotion/rate_page.h"
#include "promo_fixture.h"

namespace promo_test {
namespace {

class SessionTest : public PromoTest {
 protected:
  // Stands in for the play scene until it is registered: the level is finished a second after it loads.
  struct FinishLevel : engine::Component {
    void Start() override {
      Invoke([this] { engine().LoadScene("0_LevelComplete"); }, 1.0);
    }
  };

  void SetUp() override {
    game::GameEnums::ResetProcessState();
    game::LevelSelection::levelToLoad = 0;
    PromoTest::SetUp();
    // A stand-in play scene: these tests cover the front end, not the level itself.
    engine.RegisterScene(scenes::kPlaySceneName, scenes::kPlayScene,
                         [](engine::Engine& e) { e.CreateObject("FinishLevel")->AddComponent<FinishLevel>(); });
  }

  // Presses the one active, interactable button bound to the handler (and argument).
  void Press(const std::string& handler, const std::string& arg = "") {
    std::vector<engine::Button*> found;
    engine.ForEachObject([&](engine::GameObject* o) {
      for (auto* b : o->GetComponents<engine::Button>())
        if (b->handler == handler && (arg.empty() || b->argument == arg) && b->isActiveAndEnabled() && b->interactable)
          found.push_back(b);
    });
    ASSERT_EQ(found.size(), 1u) << handler << " " << arg;
    found[0]->Press();
  }
  // Runs until the scene is active, at most the given seconds.
  void RunUntilScene(const std::string& name, double seconds) {
    for (int i = 0; i < int(seconds * 60) && engine.activeSceneName() != name; ++i) Frame();
    ASSERT_EQ(engine.activeSceneName(), name);
  }
};

TEST_F(SessionTest, FreshStoreGiftMenuLevelRateAndVideo) {
  Boot(false);
  ad().RatingPopInLevels = {1};
  ad().RateCoins = 50;
  EXPECT_EQ(Coins(), 0);

  Press("WelcomeGiftPage.claimBtnClick");
  EXPECT_EQ(Coins(), ad().WelcomeGiftReward);
  RunUntilScene("0_MenuScene", 8.5);
  Frame();
  EXPECT_TRUE(log.Contains("----- RunActions pageType=Menu"));
  EXPECT_EQ(engine::Prefs::GetInt(game::keys::kSessionCount), 1);

  Press("menuPage.PlaybtnClicked");
  RunUntilScene("0_LevelSelection", 5);
  Run(1.5);  // the page slides in
  Press("LevelSelection.LevelIconClicked", "1");
  RunUntilScene("0_Upgrade", 5);
  Run(1.5);
  Press("CarSelectionHandler.SelectBtnClicked");
  RunUntilScene(scenes::kPlaySceneName, 5);
  RunUntilScene("0_LevelComplete", 3);
  Frame();
  EXPECT_TRUE(log.Contains("----- RunActions pageType=LC"));
  EXPECT_TRUE(log.Contains("------- ShowAd index=")) << "the interstitial is still scheduled beside the offer";
  const int gift = ad().WelcomeGiftReward;

  Run(1.1);
  auto& rate = *game::RatePage::instance;
  ASSERT_TRUE(rate.gameObject()->activeInHierarchy()) << "level 1 is configured for the rate offer";
  Run(8);  // the counters run and the level's coins are credited
  const int afterLevel = Coins();
  EXPECT_EQ(afterLevel, gift + 1500);

  Press("RatePage.StarClick", "5");
  Press("RatePage.RateClick");
  EXPECT_EQ(engine.app().openedUrls().back(), "market://details?id=" + ad().PackageName);
  Run(2.1);
  EXPECT_EQ(Coins(), afterLevel + 50);
  auto& pop = *game::CoinsAddedPopUp::instance;
  ASSERT_TRUE(pop.gameObject()->activeInHierarchy());
  EXPECT_EQ(pop.Desc->text, "Thank you for Rating!");

  // Another video from the coins-added pop-up, watched to the end.
  net1->videoAvailable = true;
  net1->videoScript = {&Net1::onVideoOpened, &Net1::onVideoStarted, &Net1::onVideoEnded, &Net1::onVideoRewarded,
                       &Net1::onVideoClosed};
  Press("CoinsAddedPopUp.WatchVideoClick");
  Frame();
  EXPECT_EQ(Coins(), afterLevel + 50 + ad().RewardToWatchAnotherVideo);
  EXPECT_FALSE(pop.gameObject()->activeInHierarchy());
  EXPECT_EQ(bridge->toasts().back(), std::to_string(ad().RewardToWatchAnotherVideo) + " coins added successfully");
}

}  // namespace
}  // namespace promo_test
