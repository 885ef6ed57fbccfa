// The network layer: fallback chains, the single video lock, and exactly one result per shown video
// whatever the networks send.
#include <string>
#include <vector>

#include "game/promotion/coins_added_pop_up.h"
#include "promo_fixture.h"

namespace promo_test {
namespace {

// Base for the video tests: boots the promotion fixture quietly and records what callbacks report.
// The tests play the networks' part by sending events to the fakes, then run a frame before
// looking at the outcome.
class VideoTest : public PromoTest {
 protected:
  void SetUp() override {
    PromoTest::SetUp();
    BootQuiet();
  }
  // Shows a video with a callback that records every result it gets.
  void ShowWithCallback() {
    // Appends and never overwrites, so a result that is reported twice shows up as a second entry.
    ad().ShowRewardVideoWithCallback([this](bool r) { results.push_back(r); });
  }
  // One entry per reported result: {true} is a paid video, {false} an unpaid one, and empty means
  // that no answer has come.
  std::vector<bool> results;
};

TEST_F(VideoTest, StartInitialisesEveryNetwork) {
  EXPECT_EQ(net2->initializedWith, ac().Net2InterstitialUnitId);
  EXPECT_EQ(net3->initializedWith, ac().Net3GameId);
  // Network 1 is initialised once per unit, with the rewarded video first and the interstitial
  // second.
  ASSERT_EQ(net1->inits.size(), 2u);
  EXPECT_EQ(net1->inits[0].second, platform::AdNetwork1::Unit::RewardedVideo);
  EXPECT_EQ(net1->inits[1].second, platform::AdNetwork1::Unit::Interstitial);
  EXPECT_EQ(net1->inits[0].first, ac().Net1AppKey);
  EXPECT_TRUE(net1->trackingNetworkState);
  // The controller points at the fake's own video object, which is why the tests can drive
  // net2->video directly.
  EXPECT_EQ(ac().Net2RewardVideo, &net2->video);
}

TEST_F(VideoTest, TwoQuickTapsOnAWatchVideoButtonShowOneVideo) {
  // Both networks are ready, so a second show could slip through on either one. That is why both
  // show counters are checked below.
  net1->videoAvailable = true;
  net2->video.loaded = true;
  auto* btn = game::CoinsAddedPopUp::instance->gameObject()->Find("PopUp/WatchVideoBtn");
  ASSERT_NE(btn, nullptr);
  game::CoinsAddedPopUp::instance->Open(10, game::AdManager::RewardDescType::WatchVideo);
  btn->GetComponent<engine::Button>()->Press();
  btn->GetComponent<engine::Button>()->Press();
  EXPECT_EQ(net1->showVideoCalls, 1);
  EXPECT_EQ(net2->video.showCalls, 0);
  // No close event has been sent, so the first video still holds the lock, and the second press
  // only writes the log line.
  EXPECT_TRUE(ac().IsRewardVideoRequested);
  EXPECT_TRUE(log.Contains("------- Reward video already on screen"));
}

TEST_F(VideoTest, NetworkTwoChosenButOnlyNetworkOneReadyShowsNetworkOnesVideo) {
  ad().AdIndexAtVideoRAdsList = 1;  // list 1, 2, 3: network 2's turn
  net1->videoAvailable = true;
  const int before = Coins();
  ad().ShowRewardVideo(120, game::AdManager::RewardType::Coins);
  EXPECT_EQ(net1->showVideoCalls, 1);
  // The rotation moves on from the slot that was chosen, not from the network that played: index 1
  // becomes 2 although network 1 showed the video.
  EXPECT_EQ(ad().AdIndexAtVideoRAdsList, 2);
  net1->Emit(&Net1::onVideoOpened);
  net1->Emit(&Net1::onVideoRewarded);
  net1->Emit(&Net1::onVideoClosed);
  // The payout is checked only after a frame has followed the events.
  Frame();
  EXPECT_EQ(Coins(), before + 120);
  EXPECT_FALSE(ac().IsRewardVideoRequested);
  auto* pop = game::CoinsAddedPopUp::instance;
  EXPECT_TRUE(pop->gameObject()->activeSelf());
  EXPECT_EQ(pop->Desc->text, "Thank you for Watching!");
}

// The close settles the result. A reward that arrives after it changes nothing, whether the video
// pays coins or answers a callback.
TEST_F(VideoTest, NetworkOneClosedBeforeRewardedReportsFalse) {
  net1->videoAvailable = true;
  const int before = Coins();
  ad().ShowRewardVideo(100, game::AdManager::RewardType::Coins);
  net1->Emit(&Net1::onVideoOpened);
  net1->Emit(&Net1::onVideoClosed);
  net1->Emit(&Net1::onVideoRewarded);
  Frame();
  EXPECT_EQ(Coins(), before);
  EXPECT_TRUE(log.Contains("------- Reward video result rewarded=False"));

  // The same order again with a callback, this time without an opened event, which the result does
  // not depend on.
  ShowWithCallback();
  net1->Emit(&Net1::onVideoClosed);
  net1->Emit(&Net1::onVideoRewarded);
  Frame();
  EXPECT_EQ(results, std::vector<bool>{false});
}

TEST_F(VideoTest, FailedNetworkThreeVideoFallsBackToNetworkOne) {
  ad().RotationVideoAdsList = {3, 1, 2};
  // Needed after replacing the list, so that the index stands on a filled slot of the new one,
  // here slot 0 with network 3.
  ad().SetInitialAdIndex();
  // The preload is what switches network 3's rewarded video on when the list contains a 3, so it
  // has to come before the show.
  ad().RequestRewardVideo();
  net1->videoAvailable = true;
  ShowWithCallback();
  ASSERT_EQ(net3->shownPlacements, std::vector<std::string>{"rewardedVideo"});
  EXPECT_TRUE(ac().IsRewardVideoRequested);
  // A failure is not a result. It hands the show to network 1 while the callback keeps waiting, so
  // results stays empty until network 1's video closes.
  net3->Finish(ShowResult::Failed);
  Frame();
  EXPECT_EQ(net1->showVideoCalls, 1);
  EXPECT_FALSE(ac().IsRewardVideoRequested) << "the fallback does not take the lock again";
  EXPECT_TRUE(results.empty());
  net1->Emit(&Net1::onVideoRewarded);
  net1->Emit(&Net1::onVideoClosed);
  Frame();
  EXPECT_EQ(results, std::vector<bool>{true});
}

TEST_F(VideoTest, NetworkThreeResults) {
  // With a single slot the rotation has nowhere else to go, so each show comes back to network 3.
  ad().RotationVideoAdsList = {3};
  ad().SetInitialAdIndex();
  ad().RequestRewardVideo();
  // Finished pays and Skipped does not, but both count as answers and both must free the general
  // lock and network 3's own flag. Otherwise the next pass could not show.
  for (auto [result, expected] : {std::pair{ShowResult::Finished, true}, std::pair{ShowResult::Skipped, false}}) {
    results.clear();
    ShowWithCallback();
    net3->Finish(result);
    Frame();
    EXPECT_EQ(results, std::vector<bool>{expected});
    EXPECT_FALSE(ac().IsRewardVideoRequested);
    EXPECT_FALSE(ac().IsNet3VideoRequested);
  }
  // Failed with nothing to fall back on: the toast, and no result.
  results.clear();
  ShowWithCallback();
  net3->Finish(ShowResult::Failed);
  Frame();
  EXPECT_TRUE(results.empty());
  EXPECT_EQ(bridge->toasts().back(), "Video not ready to display");
}

TEST_F(VideoTest, NothingReadyShowsTheNotReadyToastsAndReportsNothing) {
  // Calls the controller directly, without the orchestrator's rotation. The two networks word
  // their toast differently, and neither may take the lock when nothing is shown.
  ac().ShowNet1RewardVideo();
  ac().ShowNet2RewardVideo();
  EXPECT_EQ(bridge->toasts(), (std::vector<std::string>{"Video not ready to display", "--------- Video not ready to display"}));
  EXPECT_EQ(log.Count("----------- callToShowToastMsg"), 2);
  EXPECT_FALSE(ac().IsRewardVideoRequested);
  Frame();
  EXPECT_EQ(ac().videoOnScreen(), 0);
}

// Every ordering and duplication a network may send for one shown video gives one result and pays
// at most once.
TEST_F(VideoTest, ExactlyOneResultPerShownVideoWhateverTheEvents) {
  using E1 = std::function<void()> Net1::*;
  using E2 = std::function<void()> Net2V::*;
  // The events are pointers to listener members, so one table can spell out event orders for both
  // listener types. Each case fills just the list of its own network.
  struct Case {
    const char* name;
    int network;
    std::vector<E1> net1Events;
    std::vector<E2> net2Events;
    bool rewarded;
  };
  const std::vector<Case> cases = {
      {"net1 in order", 1, {&Net1::onVideoOpened, &Net1::onVideoRewarded, &Net1::onVideoClosed}, {}, true},
      {"net1 closed twice", 1, {&Net1::onVideoRewarded, &Net1::onVideoClosed, &Net1::onVideoClosed}, {}, true},
      {"net1 rewarded twice", 1, {&Net1::onVideoRewarded, &Net1::onVideoRewarded, &Net1::onVideoClosed}, {}, true},
      {"net1 late reward", 1, {&Net1::onVideoOpened, &Net1::onVideoClosed, &Net1::onVideoRewarded}, {}, false},
      {"net1 skipped", 1, {&Net1::onVideoOpened, &Net1::onVideoClosed, &Net1::onVideoClosed}, {}, false},
      {"net2 in order", 2, {}, {&Net2V::onOpening, &Net2V::onStarted, &Net2V::onRewarded, &Net2V::onClosed}, true},
      {"net2 closed twice", 2, {}, {&Net2V::onRewarded, &Net2V::onClosed, &Net2V::onClosed}, true},
      {"net2 rewarded twice", 2, {}, {&Net2V::onRewarded, &Net2V::onRewarded, &Net2V::onClosed}, true},
      {"net2 late reward", 2, {}, {&Net2V::onStarted, &Net2V::onClosed, &Net2V::onRewarded}, false},
  };
  // Each case is played twice: first with a callback, to count results, then with a 40-coin
  // reward, to count payments.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the network under test is ready, so the fallback chain has to end there.
    net1->videoAvailable = c.network == 1;
    net2->video.loaded = c.network == 2;
    // Each show advances the rotation, so the index is put back for every show to start from the
    // same slot.
    ad().AdIndexAtVideoRAdsList = 0;

    results.clear();
    ShowWithCallback();
    for (auto e : c.net1Events) net1->Emit(e);
    for (auto e : c.net2Events) net2->video.Send(e);
    Frame();
    // The second frame gives a duplicate the chance to come through before the results are
    // counted.
    Frame();
    EXPECT_EQ(results, std::vector<bool>{c.rewarded});
    EXPECT_FALSE(ac().IsRewardVideoRequested);

    // Network 2's video is made ready again for the second show of the case.
    net2->video.loaded = c.network == 2;
    ad().AdIndexAtVideoRAdsList = 0;
    // Read anew for each case, because the coins paid by earlier cases stay in the balance.
    const int before = Coins();
    ad().ShowRewardVideo(40, game::AdManager::RewardType::Coins);
    for (auto e : c.net1Events) net1->Emit(e);
    for (auto e : c.net2Events) net2->video.Send(e);
    Frame();
    Frame();
    // A rewarded case adds 40 even when the reward or the close is sent twice; a late reward adds
    // 0.
    EXPECT_EQ(Coins(), before + (c.rewarded ? 40 : 0));
  }
}

TEST_F(VideoTest, NetworkTwoLoadFailureRetriesOnceUntilTheNextClose) {
  net2->videoFill = false;
  ac().RequestNet2RewardVideo();
  Frame();  // failed -> one retry
  Frame();  // failed again -> no more
  Frame();
  // The request and its single retry make two loads. RequestCount stays at 1, which marks the
  // retry as used, and the third frame adds nothing.
  EXPECT_EQ(net2->video.loadCalls, 2);
  EXPECT_EQ(ac().RequestCount, 1);
  EXPECT_TRUE(log.Contains("------- Net2 reward video failed to load: No fill"));

  net2->videoFill = true;
  // An explicit request still loads although the retry is used up. This is the third load.
  ac().RequestNet2RewardVideo();  // the orchestrator's next preload
  Frame();
  EXPECT_TRUE(net2->video.IsLoaded());
  ac().ShowNet2RewardVideo();
  // The close resets RequestCount, so a later failure may be retried again, and it starts the
  // fourth load.
  net2->video.Send(&Net2V::onClosed);
  Frame();
  EXPECT_EQ(ac().RequestCount, 0);
  EXPECT_EQ(net2->video.loadCalls, 4) << "the close asks for the next video";
}

TEST_F(VideoTest, NetworkOneShowFailureFreesTheLock) {
  net1->videoAvailable = true;
  ac().ShowNet1RewardVideo();
  EXPECT_TRUE(ac().IsRewardVideoRequested);
  net1->Emit(&platform::AdNetwork1::Listener::onVideoShowFailed, std::string("expired"));
  Frame();
  EXPECT_FALSE(ac().IsRewardVideoRequested);
  // This call reaches the network only because the failure released the lock; otherwise the count
  // would stay at 1.
  ac().ShowNet1RewardVideo();
  EXPECT_EQ(net1->showVideoCalls, 2);
}

TEST_F(VideoTest, InterstitialChainsFallBackInOrder) {
  // Network 1 first, then a loaded network 2 object, then network 3.
  ac().RequestNet2Interstitial();
  // The object made by the first request exists but has not loaded yet, and that is enough to turn
  // the second request away.
  ac().RequestNet2Interstitial();  // requested twice before it loads: one object
  EXPECT_EQ(net2->interstitials.size(), 1u);
  Frame();
  // Network 1 has nothing ready, so its show falls through to the object that loaded during the
  // frame above.
  ac().ShowNet1Interstitial();
  EXPECT_EQ(net2->interstitials[0]->showCalls, 1);
  net2->interstitials[0]->Send(&platform::Net2Interstitial::Listener::onClosed);
  Frame();
  // The pointer must be cleared as well as the object destroyed, because an existing object blocks
  // new requests.
  EXPECT_EQ(ac().Net2Interstitial, nullptr) << "closed: destroyed";
  EXPECT_TRUE(net2->interstitials[0]->destroyed);

  net1->interstitialReady = true;
  // The fallback works in this direction too: network 2 has no object left, so network 1 shows.
  ac().ShowNet2Interstitial();
  EXPECT_EQ(net1->showInterstitialCalls, 1);

  // Network 3 needs both its switch and a ready ad. By now networks 1 and 2 have nothing to show,
  // so the chain reaches it.
  ac().IsEnableNet3Interstitial = true;
  net3->ready = true;
  ac().ShowNet1Interstitial();
  ASSERT_EQ(net3->shownPlacements.size(), 1u);
  EXPECT_TRUE(ac().IsNet3AdRequested);
  ac().ShowNet3Interstitial();  // one network 3 interstitial at a time
  EXPECT_EQ(net3->shownPlacements.size(), 1u);
  // A failed network 3 interstitial falls back to a loaded network 2 object.
  ac().RequestNet2Interstitial();
  Frame();
  // The failure clears network 3's flag and then shows the second object, index 1; index 0 was
  // destroyed earlier.
  net3->Finish(ShowResult::Failed);
  Frame();
  EXPECT_FALSE(ac().IsNet3AdRequested);
  EXPECT_EQ(net2->interstitials[1]->showCalls, 1);
}

TEST_F(VideoTest, NetworkTwoInterstitialLoadFailureDropsTheObject) {
  net2->interstitialFill = false;
  ac().RequestNet2Interstitial();
  Frame();
  // If the failed object stayed in place, the next request would be turned away as a duplicate.
  // Dropping it is what lets the later request create a second one.
  EXPECT_EQ(ac().Net2Interstitial, nullptr);
  EXPECT_TRUE(log.Contains("------- Net2 interstitial failed to load: No fill"));
  net2->interstitialFill = true;
  ac().RequestNet2Interstitial();
  EXPECT_EQ(net2->interstitials.size(), 2u);
}

}  // namespace
}  // namespace promo_test
