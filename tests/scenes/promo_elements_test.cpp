// The framework's actions reached from the shipped scenes as a player reaches them: the more-games web
// page and the studio's pages from the menu, a rewarded video paid through the reward callbacks in the
// garage (our own networks, a real 15 s video), achievements and leaderboard on the level-complete page.
#include <string>
#include <vector>

#include "game/menus/level_selection.h"
#include "game/promotion/coins_added_pop_up.h"
#include "game/promotion/web_view_controller.h"
#include "platform/ad_overlay.h"
#include "promotion/promo_fixture.h"
#include "scenes/publisher_settings.h"

namespace promo_test {
namespace {

class PromoElementsTest : public PromoTest {
 protected:
  void SetUp() override {
    game::GameEnums::ResetProcessState();
    PromoTest::SetUp();
    bridge = std::make_shared<platform::NativeBridgeHost>(engine);
    platform::AdServices own = platform::MakeOwnAdClients(engine);
    own.bridge = bridge;
    platform::InstallAdServices(engine, own);
    BootQuiet();
  }
  void Open(const std::string& scene) {
    engine.LoadScene(scene);
    engine.ApplyPendingLoad();
    Run(1.2);  // the page's slide-in
  }
  void Press(const std::string& handler) {
    ASSERT_TRUE(PressButton(handler)) << handler << " in " << engine.activeSceneName();
  }
  std::string TextAt(const std::string& path) {
    auto* o = engine.FindObject(path);
    return o ? o->GetComponent<engine::Text>()->text : "<none>";
  }
};

TEST_F(PromoElementsTest, TheMenuOpensTheMoreGamesPageAndTheStudiosPagesWithoutPaying) {
  ad().MgLink = "https://games.example/more";
  Open("0_MenuScene");
  Press("AdManager.ShowMoreGames");
  Frame();
  EXPECT_TRUE(game::WebViewController::instance->showWebView);
  EXPECT_NE(engine.FindObject("NativeMoreGamesView"), nullptr) << "the more-games page over the menu";
  Press("NativeBridgeHost.CloseWebViewClick");  // the player closes the page
  Frame();

  const int coins = Coins();
  Press("FBLikeHandler.Clicked");
  EXPECT_EQ(engine.app().openedUrls().back(), scenes::Publisher().facebookPageUrl);
  Press("YoutubeSubscribeHandler.Clicked");
  EXPECT_EQ(engine.app().openedUrls().back(), scenes::Publisher().youtubeChannelUrl);
  Press("FBShareHandler.Clicked");
  Run(2.5);
  EXPECT_EQ(Coins(), coins) << "the paid offers are the social panel's, once each";
}

TEST_F(PromoElementsTest, TheGaragesVideoWatchedToTheEndPaysThroughTheRewardCallbacks) {
  Open("0_Upgrade");
  Run(1);  // network 1's video has loaded by itself
  const int coins = Coins(), reward = scenes::Publisher().videoRewardCoins;
  Press("AdManager.ShowRewardVideo");
  Frame();
  auto* overlay = engine.FindObject("AdOverlay")->GetComponent<platform::AdOverlay>();
  ASSERT_TRUE(overlay->options.rewarded);
  Run(15.1);
  Press("AdOverlay.Close");
  Run(0.2);
  EXPECT_EQ(Coins(), coins + reward);
  EXPECT_TRUE(game::CoinsAddedPopUp::instance->gameObject()->activeInHierarchy());
  EXPECT_EQ(TextAt("AdManager/FrameworkCanvas/CoinsAddedPopUp/PopUp/Desc"), "Thank you for Watching!");
  EXPECT_EQ(TextAt("Canvas/Coins/CoinsText"), std::to_string(coins + reward)) << "the garage shows the new total";
}

TEST_F(PromoElementsTest, TheLevelCompletePageShowsAchievementsAndTheLeaderboard) {
  game::LevelSelection::levelToLoad = 1;
  Open("0_LevelComplete");
  EXPECT_FALSE(engine.FindObject("Canvas/GameServicesBtns/AchievementsBtn")->activeInHierarchy()) << "with the buttons";
  Run(6.5);
  games->authenticated = true;
  Press("ShowAchHandler.BuyClicked");
  Press("ShowLBHandler.BuyClicked");
  Frame();
  EXPECT_TRUE(log.Contains("--- Show Achievements click"));
  EXPECT_EQ(games->achievementsShown, 1);
  EXPECT_EQ(games->leaderboardShown, 1);
}

}  // namespace
}  // namespace promo_test
