// Our own ad network clients: fill and latency settings, the full-screen overlay with its countdown,
// and events that reach the game only when the loop pumps them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/random.h"
#include "engine/ui.h"
#include "platform/ad_overlay.h"
#include "platform/ad_services.h"
#include "platform/sim_ad_network1.h"
#include "platform/sim_ad_network2.h"
#include "platform/sim_ad_network3.h"

namespace {

// Runs the simulated networks on an engine whose clock moves only when a test steps it, so
// latencies and countdowns can be checked to within a few frames. A test changes settings before
// it builds its client, and installs the client before using it.
class SimTest : public ::testing::Test {
 protected:
  void Run(double s) {
    // Adding 0.5 rounds to whole frames: 0.9 s is 54 frames, 5.1 s is 306.
    for (int i = 0, n = int(s * 60 + 0.5); i < n; ++i) engine.Frame(1.0 / 60);
  }
  platform::AdOverlay* Overlay() { return engine.FindObjectOfType<platform::AdOverlay>(); }
  // Without an overlay the title is empty, so a comparison fails instead of reading through null.
  std::string Title() {
    auto* o = Overlay();
    return o ? o->gameObject()->Find("Title")->GetComponent<engine::Text>()->text : "";
  }
  engine::Engine engine;
  // Loads always fill and take a second, and a video runs longer than an interstitial. The run
  // times in the tests are chosen around these numbers.
  platform::SimAdSettings settings{.fillRate = 1, .loadLatency = 1, .interstitialSeconds = 3, .videoSeconds = 5};
};

TEST_F(SimTest, NetworkOneInterstitialLoadsAfterItsLatencyAndShowsAnOverlay) {
  auto net = std::make_shared<platform::SimAdNetwork1>(engine, settings);
  // The slots are network 1, network 2, network 3 and the native bridge; a null leaves one out.
  platform::InstallAdServices(engine, {net, nullptr, nullptr, nullptr});
  std::vector<std::string> events;
  platform::AdNetwork1::Listener l;
  l.onInterstitialReady = [&] { events.push_back("ready"); };
  l.onInterstitialOpened = [&] { events.push_back("opened"); };
  l.onInterstitialClosed = [&] { events.push_back("closed"); };
  net->SetListener(l);
  net->LoadInterstitial();
  // 0.9 s is short of the one-second latency and 0.2 s more is past it, so the ad becomes ready
  // between the two checks.
  Run(0.9);
  EXPECT_FALSE(net->IsInterstitialReady());
  Run(0.2);
  EXPECT_TRUE(net->IsInterstitialReady());
  EXPECT_EQ(events, std::vector<std::string>{"ready"});

  net->ShowInterstitial();
  Run(0.1);
  ASSERT_NE(Overlay(), nullptr);
  EXPECT_EQ(Title(), "Advertisement served by network 1");
  EXPECT_FALSE(Overlay()->closeBtn->gameObject()->activeSelf()) << "closable only after the countdown";
  // With the 0.1 s above this makes 3.1 s, just past the three-second countdown that holds back
  // the close button.
  Run(3);
  ASSERT_TRUE(Overlay()->closeBtn->gameObject()->activeSelf());
  Overlay()->closeBtn->Press();
  Run(0.1);
  EXPECT_EQ(Overlay(), nullptr);
  EXPECT_EQ(events, (std::vector<std::string>{"ready", "opened", "closed"}));
}

TEST_F(SimTest, NoFillReportsALoadFailure) {
  settings.fillRate = 0;
  auto net = std::make_shared<platform::SimAdNetwork1>(engine, settings);
  platform::InstallAdServices(engine, {net, nullptr, nullptr, nullptr});
  std::string failed;
  platform::AdNetwork1::Listener l;
  l.onInterstitialLoadFailed = [&](const std::string& e) { failed = e; };
  net->SetListener(l);
  net->LoadInterstitial();
  // Covers the one-second latency, so the answer to the load has arrived by now.
  Run(1.1);
  EXPECT_EQ(failed, "No fill");
  EXPECT_FALSE(net->IsInterstitialReady());
}

TEST_F(SimTest, NetworkOneVideoWatchedToTheEndIsRewardedClosedEarlyIsNot) {
  auto net = std::make_shared<platform::SimAdNetwork1>(engine, settings);
  platform::InstallAdServices(engine, {net, nullptr, nullptr, nullptr});
  std::vector<std::string> events;
  platform::AdNetwork1::Listener l;
  l.onVideoAvailabilityChanged = [&](bool a) { events.push_back(a ? "available" : "unavailable"); };
  l.onVideoRewarded = [&] { events.push_back("rewarded"); };
  l.onVideoClosed = [&] { events.push_back("closed"); };
  net->SetListener(l);
  net->Init("key", platform::AdNetwork1::Unit::RewardedVideo);
  Run(1.1);
  ASSERT_TRUE(net->IsRewardedVideoAvailable()) << "loads by itself";

  net->ShowRewardedVideo();
  Run(2);
  EXPECT_EQ(Title(), "Rewarded video served by network 1");
  Overlay()->closeBtn->Press();  // early
  Run(0.1);
  // Showing uses up the loaded video, so it turns unavailable first. Closed after two of its five
  // seconds, it brings no reward.
  EXPECT_EQ(events, (std::vector<std::string>{"available", "unavailable", "closed"}));

  Run(1.1);  // reloads after the close
  // Drops the earlier events and the one from the reload, so that the list below holds the second
  // showing alone.
  events.clear();
  net->ShowRewardedVideo();
  // Just past the video's five seconds: the reward is earned, but the overlay is still there until
  // the test closes it.
  Run(5.1);
  EXPECT_EQ(Overlay()->countdownText->text, "Reward earned");
  Overlay()->Close();
  Run(0.1);
  EXPECT_EQ(events, (std::vector<std::string>{"unavailable", "rewarded", "closed"}));
}

TEST_F(SimTest, NetworkTwoObjectsAndNetworkThreeResults) {
  // Overlays now close without a press, so waiting 3.2 s for the interstitial and 5.2 s for a
  // video is enough to end them.
  settings.autoClose = true;
  auto n2 = std::make_shared<platform::SimAdNetwork2>(engine, settings);
  auto n3 = std::make_shared<platform::SimAdNetwork3>(engine, settings);
  platform::InstallAdServices(engine, {nullptr, n2, n3, nullptr});

  auto inter = n2->CreateInterstitial("unit");
  bool loaded = false, closed = false;
  inter->SetListener({.onLoaded = [&] { loaded = true; }, .onClosed = [&] { closed = true; }});
  inter->LoadAd({});
  Run(1.1);
  EXPECT_TRUE(loaded);
  inter->Show();
  Run(3.2);
  EXPECT_TRUE(closed) << "closes itself at the end when unattended";
  inter->Destroy();

  // The interstitial above is created and destroyed by its user, while the rewarded video is an
  // object the network hands out by reference.
  auto& video = n2->RewardVideo();
  bool rewarded = false;
  video.SetListener({.onRewarded = [&] { rewarded = true; }});
  video.LoadAd({}, "unit");
  Run(1.1);
  ASSERT_TRUE(video.IsLoaded());
  video.Show();
  Run(5.2);
  EXPECT_TRUE(rewarded);

  std::vector<platform::AdNetwork3::ShowResult> results;
  auto record = [&](platform::AdNetwork3::ShowResult r) { results.push_back(r); };
  // A show before Initialize still answers through its callback, with Failed, so results has two
  // entries at the end.
  n3->Show("rewardedVideo", record);  // not initialised: cannot play
  Run(0.1);
  n3->Initialize("game");
  Run(1.1);
  EXPECT_TRUE(n3->IsReady(""));
  n3->Show("rewardedVideo", record);
  Run(5.2);
  EXPECT_EQ(results, (std::vector<platform::AdNetwork3::ShowResult>{platform::AdNetwork3::ShowResult::Failed,
                                                                      platform::AdNetwork3::ShowResult::Finished}));
}

TEST_F(SimTest, EventsWaitForThePump) {
  auto net = std::make_shared<platform::SimAdNetwork1>(engine, settings);
  platform::InstallAdServices(engine, {net, nullptr, nullptr, nullptr});
  int fails = 0;
  platform::AdNetwork1::Listener l;
  l.onInterstitialShowFailed = [&](const std::string&) { ++fails; };
  net->SetListener(l);
  net->ShowInterstitial();  // nothing loaded
  // ShowInterstitial has returned, yet the failure is still waiting; the next frame delivers it
  // exactly once.
  EXPECT_EQ(fails, 0);
  engine.Frame(1.0 / 60);
  EXPECT_EQ(fails, 1);
}

}  // namespace

namespace {

TEST_F(SimTest, FailingShowsComeBackAsFailures) {
  // Loads still fill, so it is the showing that fails: network 1 answers with a message, network 3
  // with Failed, and no overlay is left on the screen.
  settings.showsFail = true;
  auto n1 = std::make_shared<platform::SimAdNetwork1>(engine, settings);
  auto n3 = std::make_shared<platform::SimAdNetwork3>(engine, settings);
  platform::InstallAdServices(engine, {n1, nullptr, n3, nullptr});
  std::string failed;
  n1->SetListener({.onVideoShowFailed = [&](const std::string& e) { failed = e; }});
  n1->Init("key", platform::AdNetwork1::Unit::RewardedVideo);
  n3->Initialize("game");
  Run(1.1);
  n1->ShowRewardedVideo();
  std::vector<platform::AdNetwork3::ShowResult> results;
  n3->Show("rewardedVideo", [&](platform::AdNetwork3::ShowResult r) { results.push_back(r); });
  Run(0.1);
  EXPECT_EQ(failed, "The video could not play");
  EXPECT_EQ(results, std::vector<platform::AdNetwork3::ShowResult>{platform::AdNetwork3::ShowResult::Failed});
  EXPECT_EQ(Overlay(), nullptr);
}

}  // namespace
