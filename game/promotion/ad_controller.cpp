/*
 * Drives three ad networks through one scene component: Start attaches listeners and initializes
 * the networks, the request methods preload, and the show methods try a preferred network before
 * falling back to another. Rewarded videos share three pieces of state: IsRewardVideoRequested is
 * the lock the show methods check, videoNet_ names the network that owes a result, and
 * IsVideoRewarded remembers whether the reward event came. Networks 1 and 2 answer through stored
 * listeners, network 3 through a callback passed with each Show. Finished videos end in
 * ReportVideoResult, which hands the outcome to AdManager.
 */
#include "game/promotion/ad_controller.h"

#include "engine/log.h"
#include "game/promotion/ad_manager.h"
#include "game/promotion/web_view_controller.h"

namespace game {

using ShowResult = platform::AdNetwork3::ShowResult;
using L1 = platform::AdNetwork1::Listener;

AdController* AdController::instance = nullptr;

void AdController::OnCreate() { instance = this; }

void AdController::OnDestroy() {
  // A controller created later has already replaced instance in OnCreate; clearing it
  // unconditionally would hide that newer one.
  if (instance == this) instance = nullptr;
  // The networks may outlive this object: leave them no handler that points at it.
  if (net1) net1->SetListener({});
  if (Net2RewardVideo) Net2RewardVideo->SetListener({});
  if (Net2Interstitial) Net2Interstitial->SetListener({});
}

void AdController::Start() {
  IsRequestedNet2RewardVideo = false;
  IsRewardVideoRequested = false;
  if (net2) {
    net2->Initialize(Net2InterstitialUnitId);
    // A plain pointer into net2, not an owner: it must not be used once net2 is released. It stays
    // null without network 2, which Net2VideoLoaded and RequestNet2RewardVideo check.
    Net2RewardVideo = &net2->RewardVideo();
    AttachNet2VideoHandlers();
  }
  // Handlers go in before Init below, so an event raised during initialization already finds them.
  if (net1) AttachNet1Handlers();
  if (net3 && net3->isSupported()) net3->Initialize(Net3GameId);
  if (net1) {
    net1->Init(Net1AppKey, platform::AdNetwork1::Unit::RewardedVideo);
    net1->Init(Net1AppKey, platform::AdNetwork1::Unit::Interstitial);
    net1->ShouldTrackNetworkState(true);
  }
}

void AdController::OnApplicationPause(bool paused) {
  engine::Log(std::string("------- OnApplicationPause paused=") + (paused ? "True" : "False"));
  if (net1) net1->OnApplicationPause(paused);
}

void AdController::AttachNet1Handlers() {
  L1 l;
  l.onInterstitialReady = [] { engine::Log("------- Net1 interstitial ready"); };
  l.onInterstitialLoadFailed = [](const std::string& e) { engine::Log("------- Net1 interstitial load failed: " + e); };
  l.onInterstitialShowSucceeded = [] { engine::Log("------- Net1 interstitial show succeeded"); };
  l.onInterstitialShowFailed = [](const std::string& e) { engine::Log("------- Net1 interstitial show failed: " + e); };
  l.onInterstitialClicked = [] { engine::Log("------- Net1 interstitial clicked"); };
  l.onInterstitialOpened = [] { engine::Log("------- Net1 interstitial opened"); };
  l.onInterstitialClosed = [] { engine::Log("------- Net1 interstitial closed"); };
  l.onVideoOpened = [this] {
    engine::Log("------- Net1 video opened");
    IsVideoRewarded = false;
  };
  l.onVideoRewarded = [this] {
    engine::Log("------- Net1 video rewarded");
    // A reward that arrives after its video closed (or for no video of ours) pays nothing.
    if (videoNet_ != 1) return;
    // Only noted here. The payout waits for onVideoClosed, which passes this flag on as the
    // result.
    IsVideoRewarded = true;
    IsRewardVideoRequested = false;
  };
  l.onVideoClosed = [this] {
    engine::Log("------- Net1 video closed");
    if (videoNet_ != 1) return;
    // Freed before the report, because the reward callback may ask for the next video at once and
    // the show methods refuse while the lock is held.
    IsRewardVideoRequested = false;
    ReportVideoResult(1, IsVideoRewarded);
  };
  l.onVideoAvailabilityChanged = [](bool a) {
    engine::Log(std::string("------- Net1 video availability=") + (a ? "True" : "False"));
  };
  l.onVideoStarted = [] { engine::Log("------- Net1 video started"); };
  l.onVideoEnded = [] { engine::Log("------- Net1 video ended"); };
  l.onVideoShowFailed = [this](const std::string& e) {
    engine::Log("------- Net1 video show failed: " + e);
    // Nothing was shown: free the lock so later videos are not refused; no result is owed.
    if (videoNet_ == 1) {
      videoNet_ = 0;
      IsRewardVideoRequested = false;
    }
  };
  net1->SetListener(std::move(l));
}

void AdController::AttachNet2VideoHandlers() {
  platform::Net2RewardVideo::Listener l;
  l.onLoaded = [] { engine::Log("------- Net2 reward video loaded"); };
  l.onFailedToLoad = [this](const std::string& msg) {
    engine::Log("------- Net2 reward video failed to load: " + msg);
    // Cleared first, or the retry below would be turned away as already requested.
    IsRequestedNet2RewardVideo = false;
    // Allows one automatic retry: the first failure finds 0, requests again and sets 1; a second
    // failure finds 1 and stops. The count returns to 0 when a video of this network closes.
    // Requests made by pages are not limited by it.
    if (RequestCount == 0) {
      RequestNet2RewardVideo();
      RequestCount = 1;
    }
  };
  l.onOpening = [this] {
    engine::Log("------- Net2 reward video opening");
    IsVideoRewarded = false;
  };
  l.onStarted = [this] {
    engine::Log("------- Net2 reward video started");
    IsVideoRewarded = false;
  };
  l.onRewarded = [this] {
    engine::Log("------- Net2 reward video rewarded");
    if (videoNet_ != 2) return;
    IsVideoRewarded = true;
    RequestNet2RewardVideo();
  };
  l.onClosed = [this] {
    engine::Log("------- Net2 reward video closed");
    if (videoNet_ != 2) return;
    ReportVideoResult(2, IsVideoRewarded);
    RequestCount = 0;
    // Must be false before the request at the end of this handler, which preloads the next video.
    IsRequestedNet2RewardVideo = false;
    IsRewardVideoRequested = false;
    RequestNet2RewardVideo();
  };
  l.onLeavingApplication = [] { engine::Log("------- Net2 reward video leaving application"); };
  Net2RewardVideo->SetListener(std::move(l));
}

// A missing network counts as not available, so callers may use the pointer without another check
// once one of these four tests returns true.
bool AdController::IsNet1InterstitialAvailable() { return net1 && net1->IsInterstitialReady(); }
bool AdController::IsNet1RewardVideoAvailable() { return net1 && net1->IsRewardedVideoAvailable(); }
bool AdController::Net2InterstitialLoaded() const { return Net2Interstitial && Net2Interstitial->IsLoaded(); }
bool AdController::Net2VideoLoaded() const { return Net2RewardVideo && Net2RewardVideo->IsLoaded(); }

void AdController::ValidateIntegration() {
  if (net1) net1->ValidateIntegration();
}

// --- interstitials ---

void AdController::LoadNet1Interstitial() {
  const bool ready = IsNet1InterstitialAvailable();
  engine::Log(std::string("------- LoadNet1Interstitial ready=") + (ready ? "True" : "False"));
  if (!ready && net1) net1->LoadInterstitial();
}

void AdController::RequestNet2Interstitial() {
  // Holds one interstitial at a time. The object stays from the request until it fails to load or
  // is closed; both handlers reset the pointer to null, which is what lets the next request
  // through.
  if (Net2Interstitial) {
    engine::Log("------- Net2 interstitial already requested");
    return;
  }
  if (!net2) return;
  Net2Interstitial = net2->CreateInterstitial(Net2InterstitialUnitId);
  platform::Net2Interstitial::Listener l;
  l.onLoaded = [] { engine::Log("------- Net2 interstitial loaded"); };
  l.onFailedToLoad = [this](const std::string& msg) {
    engine::Log("------- Net2 interstitial failed to load: " + msg);
    if (Net2Interstitial) Net2Interstitial->Destroy();
    Net2Interstitial = nullptr;
  };
  l.onOpening = [] { engine::Log("------- Net2 interstitial opening"); };
  l.onClosed = [this] {
    engine::Log("------- Net2 interstitial closed");
    if (Net2Interstitial) Net2Interstitial->Destroy();
    Net2Interstitial = nullptr;
  };
  l.onLeavingApplication = [] { engine::Log("------- Net2 interstitial leaving application"); };
  // Attached before LoadAd so that an early load or failure event is not lost.
  Net2Interstitial->SetListener(std::move(l));
  Net2Interstitial->LoadAd(CreateAdRequest());
}

void AdController::ShowNet1Interstitial() {
  // Order of preference is 1, 2, 3. ShowNet2Interstitial calls this method only when network 1 is
  // ready, so that call takes this first branch and the two cannot bounce between each other.
  if (IsNet1InterstitialAvailable()) {
    net1->ShowInterstitial();
  } else if (Net2InterstitialLoaded()) {
    Net2Interstitial->Show();
  } else if (IsEnableNet3Interstitial) {
    ShowNet3Interstitial();
  } else {
    engine::Log("------- No interstitial ready on any network");
  }
}

void AdController::ShowNet2Interstitial() {
  if (Net2InterstitialLoaded())
    Net2Interstitial->Show();
  else if (IsNet1InterstitialAvailable())
    ShowNet1Interstitial();
  else if (IsEnableNet3Interstitial)
    ShowNet3Interstitial();
}

void AdController::ShowNet3Interstitial() {
  if (!net3 || IsNet3AdRequested || !net3->IsReady("")) return;
  IsNet3AdRequested = true;
  // The callback captures nothing and looks up instance when it runs, so a result that arrives
  // after the controller is destroyed is ignored.
  net3->Show("", [](ShowResult r) {
    if (instance) instance->AdCallbackhandler(r);
  });
}

void AdController::AdCallbackhandler(ShowResult result) {
  // Reopens ShowNet3Interstitial, which refuses while an earlier request has not been answered.
  IsNet3AdRequested = false;
  if (result == ShowResult::Finished) {
    engine::Log("------- Net3 interstitial finished");
  } else if (result == ShowResult::Skipped) {
    engine::Log("------- Net3 interstitial skipped");
  } else if (Net2InterstitialLoaded()) {
    Net2Interstitial->Show();
  } else if (IsNet1InterstitialAvailable()) {
    ShowNet1Interstitial();
  } else {
    engine::Log("------- Net3 interstitial failed");
  }
}

// --- rewarded videos ---

void AdController::RequestNet2RewardVideo() {
  // Stays true after a successful load too, so a video that is waiting to be shown is not
  // requested a second time.
  if (IsRequestedNet2RewardVideo) {
    engine::Log("------- Net2 reward video already requested");
    return;
  }
  if (!Net2RewardVideo) return;
  IsRequestedNet2RewardVideo = true;
  Net2RewardVideo->LoadAd(CreateAdRequest(), Net2RewardUnitId);
}

void AdController::StartNet1Video() {
  // Callers must have checked availability, as net1 is used without a null test. The state is set
  // before the show call because events may arrive during it, and handlers ignore a reward or
  // close while videoNet_ names another network.
  IsRewardVideoRequested = true;
  IsVideoRewarded = false;
  videoNet_ = 1;
  net1->ShowRewardedVideo();
}

void AdController::StartNet2Video() {
  IsRewardVideoRequested = true;
  IsVideoRewarded = false;
  videoNet_ = 2;
  Net2RewardVideo->Show();
}

void AdController::ShowNet1RewardVideo() {
  if (IsRewardVideoRequested) {
    engine::Log("------- Reward video already on screen");
    return;
  }
  if (IsNet1RewardVideoAvailable())
    StartNet1Video();
  else if (Net2VideoLoaded())
    StartNet2Video();
  else if (IsEnableNet3Reward)
    ShowNet3RewardVideo();
  else
    Toast("Video not ready to display");
}

void AdController::ShowNet2RewardVideo() {
  if (IsRewardVideoRequested) {
    engine::Log("------- Reward video already on screen");
    return;
  }
  if (Net2VideoLoaded())
    StartNet2Video();
  else if (IsNet1RewardVideoAvailable())
    StartNet1Video();
  else if (IsEnableNet3Reward)
    ShowNet3RewardVideo();
  else
    Toast("--------- Video not ready to display");
}

void AdController::ShowNet3RewardVideo() {
  if (IsRewardVideoRequested) {
    engine::Log("------- Reward video already on screen");
    return;
  }
  // Readiness is not tested here: a video that cannot be shown comes back as a failed result, and
  // VideoAdCallbackhandler then looks for a replacement.
  if (IsNet3VideoRequested || !net3) return;
  IsRewardVideoRequested = true;
  IsNet3VideoRequested = true;
  IsVideoRewarded = false;
  videoNet_ = 3;
  net3->Show(Net3RewardPlacementId, [](ShowResult r) {
    if (instance) instance->VideoAdCallbackhandler(r);
  });
}

void AdController::VideoAdCallbackhandler(ShowResult result) {
  // Drops a late or repeated result. After a fallback to network 1, for example, videoNet_ is 1
  // and a second answer from network 3 must not end that video.
  if (videoNet_ != 3) {
    engine::Log("------- Net3 video result for no video on screen");
    return;
  }
  IsRewardVideoRequested = false;
  IsNet3VideoRequested = false;
  if (result == ShowResult::Finished) {
    ReportVideoResult(3, true);
  } else if (result == ShowResult::Skipped) {
    ReportVideoResult(3, false);
  } else if (IsNet1RewardVideoAvailable()) {
    // Falls back without taking the lock again; network 1's close reports the result.
    videoNet_ = 1;
    IsVideoRewarded = false;
    net1->ShowRewardedVideo();
  } else if (Net2VideoLoaded()) {
    videoNet_ = 2;
    IsVideoRewarded = false;
    Net2RewardVideo->Show();
  } else {
    videoNet_ = 0;
    Toast("Video not ready to display");
  }
}

void AdController::ReportVideoResult(int network, bool rewarded) {
  if (videoNet_ != network) return;
  // Cleared before the call, so a repeated close event finds 0 and stops at the test above, and a
  // video started from inside the reward callback keeps its own value.
  videoNet_ = 0;
  engine::Log(std::string("------- Reward video result rewarded=") + (rewarded ? "True" : "False"));
  if (AdManager::instance) AdManager::instance->VideoWatchedSuccessfully(rewarded);
}

void AdController::Toast(const std::string& msg) {
  // Falls back to the web view when the scene runs without an AdManager; with neither, the message
  // is dropped.
  if (AdManager::instance)
    AdManager::instance->ShowToast(msg);
  else if (WebViewController::instance)
    WebViewController::instance->ShowToastMsg(msg);
}

}  // namespace game
