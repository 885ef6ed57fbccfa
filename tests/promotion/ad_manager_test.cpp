// The orchestrator: interstitial quiet period, preload timing, rotations, rate and share offers,
// timed shows from the result pages, and the routing of rewarded-video results.
#include <vector>

#include "game/promotion/rate_page.h"
#include "game/promotion/share_page.h"
#include "promo_fixture.h"

namespace promo_test {
namespace {

TEST_F(PromoTest, FirstInterstitialShowsAtOnceAndTheQuietPeriodHoldsTheNext) {
  BootQuiet();
  net1->interstitialReady = true;
  ad().ShowAd();
  EXPECT_EQ(net1->showInterstitialCalls, 1);
  EXPECT_EQ(ad().AdIndexAtRAdsList, 1);
  const float shownAt = ad().LastAdShownTime;

  Run(30);
  // The network is ready again, so the quiet period is the only thing that can hold this show
  // back.
  net1->interstitialReady = true;
  ad().ShowAd();
  EXPECT_TRUE(log.Contains("------- Wait for addelay or Ads Not Activated"));
  EXPECT_EQ(net1->showInterstitialCalls, 1);
  EXPECT_EQ(ad().AdIndexAtRAdsList, 1) << "a held-back show does not advance the rotation";
  EXPECT_EQ(ad().LastAdShownTime, shownAt);
}

TEST_F(PromoTest, RequestAdFortySecondsBeforeTheQuietPeriodEndsPreloadsTwentySecondsLater) {
  BootQuiet();
  // The preload is due 20 s before the quiet period ends: 90 - 50 leaves 40 s, so it waits 40 - 20
  // = 20 s. Nothing has loaded at 19.9 s, and one load has been made by 20.1 s.
  ad().LastAdShownTime = float(engine::Time::time()) - 50;  // AdDelay 90: 40 s to go
  ad().RequestAd();
  EXPECT_TRUE(log.Contains("-------Gameconcontroller RequestAd"));
  Run(19.9);
  EXPECT_EQ(net1->loadInterstitialCalls, 0);
  Run(0.2);
  EXPECT_EQ(net1->loadInterstitialCalls, 1);

  // A second request replaces the pending one rather than adding another.
  ad().LastAdShownTime = float(engine::Time::time()) - 50;
  ad().RequestAd();
  ad().RequestAd();
  Run(21);
  // One load from the first part and one from the two requests here. Had both stayed pending, the
  // count would be 3.
  EXPECT_EQ(net1->loadInterstitialCalls, 2);
}

TEST_F(PromoTest, RequestAdPreloadsOnlyTheCurrentSlotsNetworkAndNothingOffline) {
  BootQuiet();
  ad().RotationAdsList = {2, 2, 3};  // position 1 holds network 2: it may preload
  ad().SetInitialAdIndex();
  ad().RequestAd();
  // Network 1 is not in this list, so it is not asked to load anything.
  EXPECT_EQ(net1->loadInterstitialCalls, 0);
  // The object is there without a frame being run: no ad has been shown yet, so there is no quiet
  // period to wait for.
  ASSERT_EQ(net2->interstitials.size(), 1u);
  // Network 3 is only switched on, which is enough to let it take part in later shows.
  EXPECT_TRUE(ac().IsEnableNet3Interstitial);
  ad().RequestAd();  // the object exists: no second one
  EXPECT_EQ(net2->interstitials.size(), 1u);

  SetOnline(false);
  // Network 1 is back in the current slot, so being offline is what keeps the load count at 0.
  ad().RotationAdsList = {1, 2, 3};
  ad().SetInitialAdIndex();
  ad().RequestAd();
  EXPECT_EQ(net1->loadInterstitialCalls, 0);
}

TEST_F(PromoTest, RotationSkipsUpToTwoEmptySlotsAndStopsOnTheThird) {
  BootQuiet();
  // From index 0 the advance finds 1 empty, then 2, then 3, and stops there without reaching the
  // filled slot at 4.
  ad().RotationAdsList = {1, 0, 0, 0, 2};
  ad().SetInitialAdIndex();
  EXPECT_TRUE(log.Contains("---- SetInitialAdIndex"));
  EXPECT_EQ(ad().AdIndexAtRAdsList, 0);

  net1->interstitialReady = true;
  ad().ShowAd();
  EXPECT_EQ(net1->showInterstitialCalls, 1);
  EXPECT_EQ(ad().AdIndexAtRAdsList, 3) << "three empty slots: the advance stops on the last";

  // 91 s is just past the 90 s quiet period, so the show gets as far as its empty slot.
  Run(91);
  ad().ShowAd();
  EXPECT_TRUE(log.Contains("----------- Ads Not Activated"));
  // Because the time is recorded although nothing was shown, another 91 s has to pass before the
  // last show in this test.
  EXPECT_NEAR(ad().LastAdShownTime, engine::Time::time(), 0.02) << "the empty slot still records the time";
  EXPECT_EQ(ad().AdIndexAtRAdsList, 4);

  ad().RequestAdWithDelay();
  EXPECT_TRUE(net2->interstitials.empty()) << "position 1 empty: network 2 is off for preloading";
  // Asked for directly, since the orchestrator's preload skips network 2 with this list. The final
  // show then finds the object when index 4 comes up.
  ac().RequestNet2Interstitial();
  ASSERT_EQ(net2->interstitials.size(), 1u);
  Frame();  // the fake answers the load
  Run(91);
  ad().ShowAd();
  EXPECT_EQ(net2->interstitials[0]->showCalls, 1);
}

TEST_F(PromoTest, InitialIndexStandsOnTheFirstFilledSlotAmongTheFirstThree) {
  BootQuiet();
  struct Case {
    std::vector<int32_t> list;
    int index;
  };
  // Only the first three slots are looked at: {0, 0, 0, 1} stops at index 2 although that slot is
  // empty. A list with the single entry 0 stays at index 0, inside its bounds.
  for (const Case& c : std::vector<Case>{{{1, 2, 3}, 0}, {{0, 2, 3}, 1}, {{0, 0, 3}, 2}, {{0, 0, 0, 1}, 2}, {{0}, 0}}) {
    ad().RotationAdsList = c.list;
    ad().RotationVideoAdsList = c.list;
    ad().SetInitialAdIndex();
    EXPECT_EQ(ad().AdIndexAtRAdsList, c.index) << testing::PrintToString(c.list);
    EXPECT_EQ(ad().AdIndexAtVideoRAdsList, c.index) << testing::PrintToString(c.list);
  }
}

TEST_F(PromoTest, RateBeatsShareInTheSameLevelAndTheInterstitialIsStillScheduled) {
  BootQuiet();
  // Level 3 is in both lists so that the two offers compete, while level 4 is in the share list
  // alone.
  ad().RatingPopInLevels = {3};
  ad().SharingPopInLevels = {3, 4};
  ad().LcAdDelay = 2;
  ad().RunActions(game::PageType::LC, 3, 0);
  EXPECT_TRUE(log.Contains("----- RunActions pageType=LC"));
  EXPECT_TRUE(ad().isPopUpOpened);
  // The offer does not cancel the interstitial. The page opens within 1.1 s, and the ad follows
  // after LcAdDelay, 2 s.
  EXPECT_TRUE(ad().IsInvoking("ShowAd"));
  Run(1.1);
  EXPECT_TRUE(game::RatePage::instance->gameObject()->activeSelf());
  EXPECT_FALSE(game::SharePage::instance->gameObject()->activeSelf());
  EXPECT_TRUE(log.Contains("Show ratepopup"));
  net1->interstitialReady = true;
  // Brings the total to 2.1 s, just past the 2 s delay, so the scheduled show has run.
  Run(1);
  EXPECT_EQ(net1->showInterstitialCalls, 1);

  // Rated: the share offer of the same level comes next; once shared, nothing more.
  engine::Prefs::SetString(game::keys::kIsRated, "true");
  game::RatePage::instance->Close();
  // True means that an offer was scheduled, not that it is already on screen; the page is checked
  // 1.1 s later.
  EXPECT_TRUE(ad().CheckAndDisplayPopUp(3));
  Run(1.1);
  EXPECT_TRUE(game::SharePage::instance->gameObject()->activeSelf());
  EXPECT_FALSE(game::RatePage::instance->gameObject()->activeSelf());
  engine::Prefs::SetString(game::keys::kIsFBShared, "true");
  EXPECT_FALSE(ad().CheckAndDisplayPopUp(3));
  EXPECT_FALSE(ad().CheckAndDisplayPopUp(5)) << "a level in neither list";

  SetOnline(false);
  // The share flag is taken back so that level 4 would qualify again. Being offline is then the
  // only reason left for refusing.
  engine::Prefs::SetString(game::keys::kIsFBShared, "false");
  EXPECT_FALSE(ad().CheckAndDisplayPopUp(4)) << "offline: no offer";
  EXPECT_FALSE(ad().IsInvoking("ShowSharePopUp"));
}

TEST_F(PromoTest, PreFailFailAndFailPageScheduleThreeShowsOfWhichOneShows) {
  BootQuiet();
  ad().AdInPages = {1, 0, 0, 4, 5, 6};
  // The times run from the same moment: the PreLF show comes at 1 s and the two LF shows at 2 s.
  ad().PreLfAdDelay = 1;
  ad().LfAdDelay = 2;
  net1->interstitialReady = true;
  ad().RunActions(game::PageType::PreLF, 1, 0);
  ad().RunActions(game::PageType::LF, 1, 0);
  ad().RunActions(game::PageType::LF, 0, 0);
  Run(1.1);
  EXPECT_EQ(net1->showInterstitialCalls, 1);
  // Made ready again, so the two later shows are stopped by the quiet period and not by an empty
  // network.
  net1->interstitialReady = true;
  Run(1);
  EXPECT_EQ(net1->showInterstitialCalls, 1);
  // Two held-back lines show that both LF reports kept their own scheduled show and neither
  // replaced the other.
  EXPECT_EQ(log.Count("------- Wait for addelay or Ads Not Activated"), 2);
}

TEST_F(PromoTest, LevelCompleteForwardsTheScoreOnlyWhenThereIsOne) {
  BootQuiet();
  // Signed in from the start, so a missing score can only come from the value 0 and not from a
  // refusal.
  games->authenticated = true;
  ad().RunActions(game::PageType::LC, 2, 0);
  Frame();
  EXPECT_TRUE(games->scores.empty());
  ad().RunActions(game::PageType::LC, 2, 1600);
  Frame();
  ASSERT_EQ(games->scores.size(), 1u);
  EXPECT_EQ(games->scores[0].score, 1600);
  ad().ShowLeaderBoards();
  ad().ShowAchievements();
  Frame();
  EXPECT_EQ(games->leaderboardShown, 1);
  EXPECT_EQ(games->achievementsShown, 1);
}

TEST_F(PromoTest, PageSwitchesDecideWhatEachReportDoes) {
  BootQuiet();
  // A zero entry switches its page's ad work off, so none of the reports below may schedule a
  // show.
  ad().AdInPages = {0, 0, 0, 0, 0, 0};
  for (auto p : {game::PageType::LvlSelection, game::PageType::Upgrade, game::PageType::LC, game::PageType::LF,
                 game::PageType::PreLF})
    ad().RunActions(p, 1, 0);
  EXPECT_FALSE(ad().IsInvoking("ShowAd"));
  ad().RunActions(game::PageType::InGame, 1, 0);
  ad().RunActions(game::PageType::Menu, 1, 0);
  // The reports are still logged, but with the switches off they do not ask for a preload.
  EXPECT_EQ(log.Count("-------Gameconcontroller RequestAd"), 0);
  EXPECT_TRUE(log.Contains("----- RunActions pageType=InGame"));

  // With the first two entries set, Menu asks for a preload and LvlSelection schedules a show.
  ad().AdInPages = {1, 2, 0, 0, 0, 0};
  ad().RunActions(game::PageType::Menu, 1, 0);
  EXPECT_EQ(log.Count("-------Gameconcontroller RequestAd"), 1);
  ad().RunActions(game::PageType::LvlSelection, 1, 0);
  EXPECT_TRUE(ad().IsInvoking("ShowAd"));
}

TEST_F(PromoTest, RewardedVideoPreloadAsksNetworkTwoPerSlotAndSwitchesNetworkThreeOn) {
  BootQuiet();
  net2->answerLoads = false;  // the load stays outstanding
  // Two slots hold network 2, so the preload asks it twice. The second request finds the first
  // unanswered and only writes a log line.
  ad().RotationVideoAdsList = {2, 0, 2};
  ad().RequestRewardVideo();
  EXPECT_EQ(net2->video.loadCalls, 1) << "the second slot finds the load outstanding";
  EXPECT_TRUE(log.Contains("------- Net2 reward video already requested"));
  // The list has no 3 in it, so network 3 stays off. It comes on when a list with a 3 is preloaded
  // below.
  EXPECT_FALSE(ac().IsEnableNet3Reward);
  ad().RotationVideoAdsList = {1, 3};
  ad().RequestRewardVideo();
  EXPECT_TRUE(ac().IsEnableNet3Reward);
}

TEST_F(PromoTest, AVideoCallbackGetsItsResultOnceAndTheNextVideoPaysTheCallbacks) {
  BootQuiet();
  net1->videoAvailable = true;
  std::vector<bool> results;
  ad().ShowRewardVideoWithCallback([&](bool r) { results.push_back(r); });
  net1->Emit(&Net1::onVideoOpened);
  net1->Emit(&Net1::onVideoRewarded);
  net1->Emit(&Net1::onVideoClosed);
  Frame();
  EXPECT_EQ(results, std::vector<bool>{true});
  // The stored callback must be cleared once it has answered, or the next video's result would go
  // to it instead of paying coins.
  EXPECT_FALSE(ad().RewardSuccessEvent);

  const int before = Coins();
  // The first show advanced the rotation, so the index is set back to the first slot.
  ad().AdIndexAtVideoRAdsList = 0;
  ad().ShowRewardVideo(75, game::AdManager::RewardType::Coins);
  net1->Emit(&Net1::onVideoRewarded);
  net1->Emit(&Net1::onVideoClosed);
  Frame();
  // Still the one entry from the first video: the second result went to the coins, 75 of them, and
  // not to the old callback.
  EXPECT_EQ(results.size(), 1u);
  EXPECT_EQ(Coins(), before + 75);
  EXPECT_TRUE(log.Contains("------ Give coins as reward"));
}

}  // namespace
}  // namespace promo_test
