// Start-up: welcome gift on the first run, then the menu; the 8 s fallback; the menu advertisement.
#include "engine/ui.h"
#include "game/promotion/menu_ad_page.h"
#include "game/promotion/welcome_gift_page.h"
#include "promo_fixture.h"

namespace promo_test {
namespace {

TEST_F(PromoTest, FirstRunShowsTheGiftAndOpensTheMenuOnlyAfterTheClaim) {
  Boot(false);
  EXPECT_TRUE(log.Contains("------Give welcome gift"));
  EXPECT_EQ(engine::Prefs::GetString(game::keys::kIsGotWelcomeGift), "true");
  auto* gift = game::WelcomeGiftPage::instance;
  ASSERT_NE(gift, nullptr);
  EXPECT_TRUE(gift->showing());
  EXPECT_FALSE(ad().Loading->activeSelf());
  Run(20);
  EXPECT_EQ(engine.activeSceneIndex(), scenes::kFirstScene) << "the menu waits for the claim";

  const int before = Coins();
  auto* claim = gift->ClaimBtn->GetComponent<engine::Button>();
  claim->Press();
  claim->Press();  // a second tap on the closing page pays nothing more
  EXPECT_EQ(Coins(), before + ad().WelcomeGiftReward);
  EXPECT_FALSE(gift->showing());
  EXPECT_TRUE(ad().Loading->activeSelf());
  EXPECT_EQ(log.Count("------OpenMenuScene"), 1);
  Run(7.9);
  EXPECT_EQ(engine.activeSceneIndex(), scenes::kFirstScene);
  Run(0.2);
  EXPECT_EQ(engine.activeSceneIndex(), scenes::kMenuScene);
  EXPECT_TRUE(log.Contains("-------- CallToOpenMenuScene IsFromXml=False"));
  EXPECT_FALSE(ad().Loading->activeSelf()) << "the menu's load hides the loading panel";
  EXPECT_FALSE(engine::Prefs::HasKey("unused"));
}

}  // namespace
}  // namespace promo_test
