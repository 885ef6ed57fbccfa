// The coins-added pop-up, the rate and share pop-ups, the menu advertisement, the social panel and the
// level-complete more-games strip.
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "game/promotion/callbacks_controller.h"
#include "game/promotion/coins_added_pop_up.h"
#include "game/promotion/lc_more_games.h"
#include "game/promotion/menu_ad_page.h"
#include "game/promotion/rate_btn_handler.h"
#include "game/promotion/rate_page.h"
#include "game/promotion/share_page.h"
#include "game/promotion/social_btns_controller.h"
#include "promo_fixture.h"

namespace promo_test {
namespace {

using Desc = game::AdManager::RewardDescType;
using Reward = game::AdManager::RewardType;

// Plays the reward and promotion pages on a booted first scene: a test fills the manager's
// settings, opens a page, calls its handlers and reads back coins, stored flags, opened addresses
// and bridge calls. Rewards for rating, sharing and social links arrive about two seconds after
// the action, so those tests run frames past the delay, while the stored flags are checked at
// once. The balance and the preferences carry over between the steps of a test, hence the balances
// taken just before an action. Pictures here carry just a name, which the pages show as their
// sprite.
game::PromoImagePtr Picture(const std::string& name) {
  auto p = std::make_shared<game::PromoImage>();
  p->name = name;
  return p;
}

class PopUpTest : public PromoTest {
 protected:
  void SetUp() override {
    PromoTest::SetUp();
    BootQuiet();
  }
  game::CoinsAddedPopUp& pop() { return *game::CoinsAddedPopUp::instance; }
  game::CallbacksController& cb() { return *game::CallbacksController::instance; }
  // A null object counts as not shown. The check covers the parents too, so an active child of a
  // closed page is reported as hidden.
  bool Shown(engine::GameObject* o) { return o && o->activeInHierarchy(); }
};

TEST_F(PopUpTest, CoinsAddedTextsByReason) {
  struct Case {
    Desc desc;
    const char* text;
  };
  for (const Case& c : std::vector<Case>{{Desc::WatchVideo, "Thank you for Watching!"},
                                         {Desc::Sharing, "Thank you for Sharing!"},
                                         {Desc::Rating, "Thank you for Rating!"},
                                         {Desc::Notification, ""},
                                         {Desc::Other, ""}}) {
    // The balance is read anew for each row because credits add up over the loop: the second row
    // starts 50 coins above the first.
    const int before = Coins();
    cb().AddCoins(50, c.desc, Reward::Coins);
    EXPECT_EQ(Coins(), before + 50);
    EXPECT_TRUE(Shown(pop().gameObject()));
    EXPECT_EQ(pop().Desc->text, c.text);
    EXPECT_EQ(pop().RewardDesc->text, "Your reward 50 Coins");
    // Closing here makes the next row's shown check meaningful; a pop-up left open would pass it
    // without having been opened again.
    pop().Close();
  }
  // The marker text shows that Open leaves the description alone for a welcome gift, unlike
  // Notification and Other above, which blank it.
  pop().Desc->text = "scene text";
  pop().Open(5, Desc::WelcomeGift);
  EXPECT_EQ(pop().Desc->text, "scene text");
  // The close button pops in late: not tappable at first.
  EXPECT_EQ(pop().CloseBtn->localScale().x, 0);
  Run(3.2);
  EXPECT_NEAR(pop().CloseBtn->localScale().x, 1, 0.01);
  EXPECT_NEAR(pop().PopUp->localPosition().y, 0, 0.01);
}

TEST_F(PopUpTest, GiftAndWatchAgainCreditWithoutThePopUpAndCreditsStopAtTheLargestValue) {
  cb().AddCoins(30, Desc::WelcomeGift, Reward::WelcomeGift);
  cb().AddCoins(30, Desc::WatchVideo, Reward::WatchVideoAgain);
  EXPECT_FALSE(Shown(pop().gameObject()));
  EXPECT_EQ(Coins(), 60);

  // Adding 100 to INT_MAX - 10 would overflow an int, so the credit has to stop at INT_MAX. The
  // second credit starts from the limit itself and must leave it unchanged.
  game::GameEnums::SetTotalCoins(INT_MAX - 10);
  cb().AddCoins(100, Desc::WatchVideo, Reward::Coins);
  EXPECT_EQ(Coins(), INT_MAX);
  cb().AddCoins(INT_MAX, Desc::Sharing, Reward::Coins);
  EXPECT_EQ(Coins(), INT_MAX);
}

// Of these types just Coins changes the balance in the callback, by 80; DoubleCoins and Resume are
// recognised by their log lines. A false result pays nothing for any of the types.
TEST_F(PopUpTest, VideoRewardByType) {
  for (auto [type, paid, line] : {std::tuple{Reward::Coins, 80, "------ Give coins as reward"},
                                  std::tuple{Reward::DoubleCoins, 0, "----- Give Double coins as reward"},
                                  std::tuple{Reward::Resume, 0, "----- Resume Game play"}}) {
    ad().VideoRewardType = type;
    ad().VideoRewardCoins = 80;
    const int before = Coins();
    cb().VideoRewardCallback(true);
    EXPECT_EQ(Coins(), before + paid);
    EXPECT_TRUE(log.Contains(line));
    cb().VideoRewardCallback(false);
    EXPECT_EQ(Coins(), before + paid);
  }
}

TEST_F(PopUpTest, WatchAnotherVideoCreditsOnceWithAToastAndCloses) {
  net1->videoAvailable = true;
  cb().AddCoins(10, Desc::WatchVideo, Reward::Coins);
  const int before = Coins();
  pop().WatchVideoClick();
  // The reward is reported before the close, and the checks follow one frame later. The balance
  // was taken after the first 10 coins, so the difference is the second video's reward alone,
  // credited once.
  net1->Emit(&Net1::onVideoRewarded);
  net1->Emit(&Net1::onVideoClosed);
  Frame();
  EXPECT_EQ(Coins(), before + ad().RewardToWatchAnotherVideo);
  EXPECT_EQ(bridge->toasts().back(), std::to_string(ad().RewardToWatchAnotherVideo) + " coins added successfully");
  EXPECT_FALSE(Shown(pop().gameObject()));

  // Skipped: nothing, and the pop-up stays open.
  cb().AddCoins(10, Desc::WatchVideo, Reward::Coins);
  const int again = Coins();
  // Puts the position in the video list back to the start before the second request. The close
  // event then comes without a reward event, which is how a skipped video looks to the game.
  ad().AdIndexAtVideoRAdsList = 0;
  pop().WatchVideoClick();
  net1->Emit(&Net1::onVideoClosed);
  Frame();
  EXPECT_EQ(Coins(), again);
  EXPECT_TRUE(Shown(pop().gameObject()));
}

TEST_F(PopUpTest, RateWithFewStarsThanksAndWithManyOpensTheStoreAndPays) {
  auto& rate = *game::RatePage::instance;
  ad().RateDesc = "Rate us!";
  ad().RateCoins = 50;
  ad().ShowRatePopUp();
  EXPECT_EQ(rate.Desc->text, "Rate us!");
  // Stars count from 1 and FillStars from 0, so two stars fill entries 0 and 1 and leave entry 2
  // hidden. Two stars offer the thank-you button, four the rate button, and the two buttons
  // replace each other when the choice changes.
  rate.StarClick(2);
  EXPECT_TRUE(Shown(rate.ThankYouBtn));
  EXPECT_FALSE(Shown(rate.RateBtn));
  EXPECT_TRUE(Shown(rate.FillStars[1]));
  EXPECT_FALSE(Shown(rate.FillStars[2]));
  rate.StarClick(4);
  EXPECT_TRUE(Shown(rate.RateBtn));
  EXPECT_FALSE(Shown(rate.ThankYouBtn));

  int raised = 0;
  // The callback list is static and outlives this test, while the lambda refers to a local
  // counter. The token is kept so that the handler can be removed before that counter goes out of
  // scope.
  int token = game::RatePage::RateSuccessCallBack.Add([&] { ++raised; });
  const int before = Coins();
  rate.RateClick();
  game::RatePage::RateSuccessCallBack.Remove(token);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(engine::Prefs::GetString(game::keys::kIsRated), "true");
  ASSERT_FALSE(engine.app().openedUrls().empty());
  EXPECT_EQ(engine.app().openedUrls().back(), "market://details?id=" + ad().PackageName);
  EXPECT_FALSE(Shown(rate.gameObject()));
  // The two runs bracket the two-second delay: 1.9 s is 114 frames with no payment yet, and 12
  // more frames reach 2.1 s, by which time the coins are there.
  Run(1.9);
  EXPECT_EQ(Coins(), before);
  Run(0.2);
  EXPECT_EQ(Coins(), before + 50);
  EXPECT_EQ(pop().Desc->text, "Thank you for Rating!");
}

TEST_F(PopUpTest, ThankYouStoresTheRatingAndPaysNothing) {
  auto& rate = *game::RatePage::instance;
  ad().RateCoins = 50;
  ad().ShowRatePopUp();
  rate.StarClick(1);
  const size_t opened = engine.app().openedUrls().size();
  rate.ThankYouClick();
  // Three seconds is well past the delay after which RateClick pays, so a zero balance means that
  // no reward was scheduled. The rating is stored all the same.
  Run(3);
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(engine.app().openedUrls().size(), opened);
  EXPECT_EQ(engine::Prefs::GetString(game::keys::kIsRated), "true");
}

TEST_F(PopUpTest, RateButtonStaysOffOnceRated) {
  auto* canvas = engine.CreateObject("TestCanvas");
  canvas->AddComponent<engine::Canvas>();
  auto* btnObj = scenes::AddRateButton(canvas, {0, 0});
  Frame();
  auto* btn = btnObj->GetComponent<engine::Button>();
  EXPECT_TRUE(btn->interactable);
  btn->Press();
  EXPECT_TRUE(Shown(game::RatePage::instance->gameObject()));
  game::RatePage::instance->StarClick(5);
  game::RatePage::instance->RateClick();
  // No frame runs between RateClick and this check, so the button must be switched off during the
  // click itself.
  EXPECT_FALSE(btn->interactable) << "the rate notification turns the button off";

  // This button did not exist when the rating was announced, so it can learn of it just from the
  // stored flag when it starts.
  auto* second = scenes::AddRateButton(canvas, {0, 200});
  Frame();
  EXPECT_FALSE(second->GetComponent<engine::Button>()->interactable) << "already rated when it starts";
}

TEST_F(PopUpTest, ShareSharesTheLinkStoresAndPays) {
  auto& share = *game::SharePage::instance;
  ad().ShareCoins = 40;
  ad().ShareDesc = "Tell a friend";
  ad().ShowSharePopUp();
  EXPECT_EQ(share.Desc->text, "Tell a friend");
  share.ShareClick();
  EXPECT_EQ(engine::Prefs::GetString(game::keys::kIsFBShared), "true");
  ASSERT_EQ(bridge->CallCount("FBShare"), 1);
  EXPECT_EQ(bridge->calls().back().args, std::vector<std::string>{ad().ShareUrl});
  EXPECT_EQ(bridge->toasts().back(), "Link copied to the clipboard");
  EXPECT_FALSE(Shown(share.gameObject()));
  Run(2.1);
  EXPECT_EQ(Coins(), 40);
  EXPECT_EQ(pop().Desc->text, "Thank you for Sharing!");
}

TEST_F(PopUpTest, MenuAdvertisementOpensOnceOnTheFirstMenuLoadWithItsImage) {
  auto& page = *game::MenuAdPage::instance;
  // The picture is placed before the menu loads, because the page is opened by the menu load and
  // not by the arrival of the picture.
  ad().menuAdImg = Picture("menu_ad_1");
  ad().MenuAdLinkTo = "https://example.com/promoted";
  page.SetMenuAdTexture();
  EXPECT_EQ(page.MenuAdImg->sprite, "menu_ad_1");
  engine.LoadScene(scenes::kMenuScene);
  Frame();
  EXPECT_TRUE(ad().IsMenuAdOpened);
  // IsMenuAdOpened is already set while the page is still hidden: the flag marks the opening as
  // decided, and the page follows about one second later, between 0.9 s and 1.1 s.
  Run(0.9);
  EXPECT_FALSE(Shown(page.gameObject()));
  Run(0.2);
  EXPECT_TRUE(Shown(page.gameObject()));
  EXPECT_EQ(page.CloseBtn->localScale().x, 0) << "the close button cannot be tapped yet";
  Run(1);
  EXPECT_NEAR(page.MenuAdImg->alpha(), 1, 0.01);
  page.MenuAdClick();
  EXPECT_TRUE(log.Contains("MenuAdLink=https://example.com/promoted"));
  EXPECT_EQ(engine.app().openedUrls().back(), "https://example.com/promoted");
  EXPECT_FALSE(Shown(page.gameObject()));

  engine.LoadScene(scenes::kMenuScene);
  Run(2);
  EXPECT_FALSE(Shown(page.gameObject())) << "once per run";
}

TEST_F(PopUpTest, AnAdvertisementArrivingAfterTheMenuOpenedWaitsForTheNextVisit) {
  auto& page = *game::MenuAdPage::instance;
  engine.LoadScene(scenes::kMenuScene);
  Run(2);
  // The flag must stay clear when there was no picture to show; otherwise this empty visit would
  // use up the one opening of the run.
  EXPECT_FALSE(ad().IsMenuAdOpened);
  ad().menuAdImg = Picture("late");
  page.SetMenuAdTexture();
  Run(2);
  EXPECT_FALSE(Shown(page.gameObject()));
  engine.LoadScene(scenes::kLevelSelection);
  Frame();
  engine.LoadScene(scenes::kMenuScene);
  Run(1.2);
  EXPECT_TRUE(Shown(page.gameObject()));

  ad().AdInPages[0] = 0;  // switched off: never
  // The once-per-run flag is cleared so that it cannot be what holds the page back; the zero in
  // AdInPages has to do that by itself.
  ad().IsMenuAdOpened = false;
  page.Close();
  engine.LoadScene(scenes::kMenuScene);
  Run(1.2);
  EXPECT_FALSE(Shown(page.gameObject()));
}

TEST_F(PopUpTest, MenuOpensAtOnceWhenTheAdvertisementIsAlreadyThere) {
  // Undoes the mark left by BootQuiet, so that the menu request is acted on. Two frames are too
  // short for a timed wait, so the menu has to open without one.
  ad().IsMenuLoaded = false;
  ad().menuAdImg = Picture("menu_ad");
  ad().LoadFirstScene();
  Frame();
  Frame();
  EXPECT_EQ(engine.activeSceneIndex(), scenes::kMenuScene);
}

TEST_F(PopUpTest, SocialPanelShowsTheNextUnusedNetwork) {
  auto* canvas = engine.CreateObject("TestCanvas");
  canvas->AddComponent<engine::Canvas>();
  auto* panel = scenes::AddSocialPanel(canvas, {0, 0});
  auto& social = *panel->GetComponent<game::SocialBtnsController>();
  // The array order matches the stored index: 0 Facebook, 1 YouTube, 2 Twitter, 3 Instagram. The
  // visible helper returns an index into it, or -1 when no button is shown.
  engine::GameObject* const btns[4] = {social.FacebookBtn, social.YoutubeBtn, social.TwitterBtn, social.InstagramBtn};
  auto visible = [&] {
    int v = -1;
    for (int i = 0; i < 4; ++i)
      if (Shown(btns[i])) v = i;
    return v;
  };
  EXPECT_EQ(social.FBCoinsTxt->text, std::to_string(social.FBRewardCoins));

  struct Case {
    std::vector<const char*> used;
    int stored;
    int shown;
    int storedAfter;
  };
  // The stored value is where the search starts, and the value stored after is one past the button
  // shown. Starting at 1 with Facebook and YouTube used, the search passes YouTube, shows 2 and
  // stores 3. Starting at 3 with Instagram used, it wraps to 0 and stores 1. With all four used,
  // nothing is shown and the 2 stays.
  const std::vector<Case> cases = {
      {{}, 0, 0, 1},
      {{game::keys::kFacebookUsed, game::keys::kYoutubeUsed}, 1, 2, 3},
      {{}, 4, 0, 1},  // after Instagram the search starts at Facebook
      {{game::keys::kInstagramUsed}, 3, 0, 1},
      {{game::keys::kFacebookUsed, game::keys::kYoutubeUsed, game::keys::kTwitterUsed, game::keys::kInstagramUsed}, 2,
       -1, 2},
  };
  for (const auto& c : cases) {
    // Used flags persist in the store from one row to the next, so they are all reset before the
    // row's own are set.
    for (const char* k : {game::keys::kFacebookUsed, game::keys::kYoutubeUsed, game::keys::kTwitterUsed,
                          game::keys::kInstagramUsed})
      engine::Prefs::SetString(k, "false");
    for (const char* k : c.used) engine::Prefs::SetString(k, "true");
    engine::Prefs::SetInt(game::keys::kScocialBtnType, c.stored);
    social.Open();
    EXPECT_EQ(visible(), c.shown) << "stored " << c.stored;
    EXPECT_EQ(engine::Prefs::GetInt(game::keys::kScocialBtnType), c.storedAfter) << "stored " << c.stored;
  }
}

TEST_F(PopUpTest, SocialButtonOpensThePageStoresPaysAfterTwoSecondsAndMovesOn) {
  auto* canvas = engine.CreateObject("TestCanvas");
  canvas->AddComponent<engine::Canvas>();
  auto& social = *scenes::AddSocialPanel(canvas, {0, 0})->GetComponent<game::SocialBtnsController>();
  ASSERT_TRUE(Shown(social.FacebookBtn));
  social.FacebookBtn->GetComponent<engine::Button>()->Press();
  EXPECT_EQ(engine.app().openedUrls().back(), ad().FacebookPageUrl);
  EXPECT_EQ(engine::Prefs::GetString(game::keys::kFacebookUsed), "true");
  EXPECT_TRUE(Shown(social.YoutubeBtn));
  EXPECT_FALSE(Shown(social.FacebookBtn));
  Run(2.1);
  EXPECT_EQ(Coins(), social.FBRewardCoins);
  EXPECT_EQ(pop().Desc->text, "Thank you for Sharing!");

  // The orchestrator's action itself pays on every call.
  ad().FBLike(5);
  // Facebook is already marked as used here, yet both calls pay: 5 + 5 gives the 10 expected on
  // top of the button's reward.
  ad().FBLike(5);
  Run(2.1);
  EXPECT_EQ(Coins(), social.FBRewardCoins + 10);
}

TEST_F(PopUpTest, MoreGamesStripShowsTheNextGameInTurn) {
  ad().MgImgList = {Picture("mg0"), Picture("mg1"), Picture("mg2")};
  ad().MgLinkToList = {"https://a.example/0", "https://a.example/1", "https://a.example/2"};
  auto* canvas = engine.CreateObject("TestCanvas");
  canvas->AddComponent<engine::Canvas>();
  // Stored before the strip is added, since the strip reads it when it opens itself. The last of
  // three entries was shown, so the next one wraps from 2 to 0.
  engine::Prefs::SetInt(game::keys::kLastShownMGIndex, 2);
  scenes::AddLCMoreGamesStrip(canvas, {0, 0});
  Frame();  // the strip's page starts: it opens itself
  auto& strip = *game::LCMoreGames::instance;
  EXPECT_TRUE(strip.IsCreatedMGList) << "every image had arrived before the page";
  EXPECT_EQ(strip.MGList[1]->GetComponent<engine::Image>()->sprite, "mg1");
  const engine::Color shown = strip.MGList[1]->GetComponent<engine::Image>()->color;
  EXPECT_TRUE(shown.r == 1 && shown.g == 1 && shown.b == 1 && shown.a == 1) << "no tint over the picture";
  // Collects every shown entry, so comparing with a one-element list also proves that the previous
  // game was hidden.
  auto visible = [&] {
    std::vector<int> v;
    for (int i = 0; i < int(strip.MGList.size()); ++i)
      if (Shown(strip.MGList[i])) v.push_back(i);
    return v;
  };
  EXPECT_EQ(visible(), std::vector<int>{0});
  EXPECT_EQ(engine::Prefs::GetInt(game::keys::kLastShownMGIndex), 0);
  ad().ShowLCMoreGames();
  EXPECT_EQ(visible(), std::vector<int>{1});
  strip.MGBtnClick(1);
  EXPECT_EQ(engine.app().openedUrls().back(), "https://a.example/1");
  ad().HideLCMoreGames();
  EXPECT_FALSE(Shown(strip.gameObject()));

  // Opened before its images were placed: the first entry, whatever was stored.
  strip.MgListCount = 0;
  // With a stored 1 the usual turn would lead to entry 2, so seeing entry 0 shows that the stored
  // index was passed over while the count is zero.
  engine::Prefs::SetInt(game::keys::kLastShownMGIndex, 1);
  strip.Open();
  EXPECT_EQ(visible(), std::vector<int>{0});

  // No promoted games at all: nothing opens.
  strip.Close();
  ad().MgImgList.clear();
  strip.Open();
  EXPECT_FALSE(Shown(strip.gameObject()));
}

}  // namespace
}  // namespace promo_test
