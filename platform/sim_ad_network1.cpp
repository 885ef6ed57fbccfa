/*
 * Plays an ad network with timers and overlays: a load waits out the latency, draws against the
 * fill rate and reports through Emit, and a show spends the loaded ad on an AdOverlay whose
 * callbacks become listener events. Videos load by themselves from the first video Init on and
 * again after a show, while an interstitial must be requested each time. Loads finish only when
 * Pump runs the timers.
 */
#include "platform/sim_ad_network1.h"

#include "engine/log.h"
#include "engine/random.h"
#include "platform/ad_overlay.h"

namespace platform {

SimAdNetwork1::SimAdNetwork1(engine::Engine& engine, SimAdSettings s) : settings(s), engine_(engine), timers_(engine) {}

// A repeated Init for the video unit changes only the app key: videoStarted_ keeps the loading
// from being started again.
void SimAdNetwork1::Init(const std::string& appKey, Unit unit) {
  appKey_ = appKey;
  if (unit == Unit::RewardedVideo && !videoStarted_) {
    videoStarted_ = true;
    LoadVideo();
  }
}

void SimAdNetwork1::LoadVideo() {
  if (videoLoading_ || videoAvailable_) return;
  videoLoading_ = true;
  timers_.After(settings.loadLatency, [this] {
    videoLoading_ = false;
    // With a fillRate of 0.25, a draw of 0.2 fills and a draw of 0.3 does not.
    if (engine::Random::Value() < settings.fillRate) {
      videoAvailable_ = true;
      Emit(&Listener::onVideoAvailabilityChanged, true);
    } else {
      LoadVideo();  // the network keeps trying by itself
    }
  });
}

void SimAdNetwork1::LoadInterstitial() {
  if (interstitialLoading_ || interstitialReady_) return;
  interstitialLoading_ = true;
  timers_.After(settings.loadLatency, [this] {
    interstitialLoading_ = false;
    if (engine::Random::Value() < settings.fillRate) {
      interstitialReady_ = true;
      Emit(&Listener::onInterstitialReady);
    } else {
      // Unlike the video, a failed interstitial load is not retried here; the flag is already
      // clear, so the listener's side can call LoadInterstitial again.
      Emit(&Listener::onInterstitialLoadFailed, std::string("No fill"));
    }
  });
}

void SimAdNetwork1::ShowInterstitial() {
  if (!interstitialReady_ || settings.showsFail) {
    // The message depends on interstitialReady_, so the flag is cleared only afterwards. A failed
    // play uses up the loaded ad.
    Emit(&Listener::onInterstitialShowFailed,
         std::string(interstitialReady_ ? "The interstitial could not play" : "No interstitial loaded"));
    interstitialReady_ = false;
    return;
  }
  interstitialReady_ = false;
  // The overlay keeps these callbacks and could run them after this network is gone; the token
  // expires with the network, so it is tested before this is touched.
  std::weak_ptr<int> alive = alive_;
  AdOverlay::Options o;
  o.network = "network 1";
  o.seconds = settings.interstitialSeconds;
  o.autoClose = settings.autoClose;
  o.onStarted = [this, alive] {
    if (alive.expired()) return;
    Emit(&Listener::onInterstitialOpened);
    Emit(&Listener::onInterstitialShowSucceeded);
  };
  o.onClosed = [this, alive](bool) {
    if (!alive.expired()) Emit(&Listener::onInterstitialClosed);
  };
  AdOverlay::Open(engine_, std::move(o));
}

void SimAdNetwork1::ShowRewardedVideo() {
  if (!videoAvailable_) {
    Emit(&Listener::onVideoShowFailed, std::string("No video available"));
    return;
  }
  if (settings.showsFail) {
    // Must be cleared before LoadVideo below, which returns at once while a video is available.
    videoAvailable_ = false;
    Emit(&Listener::onVideoAvailabilityChanged, false);
    Emit(&Listener::onVideoShowFailed, std::string("The video could not play"));
    LoadVideo();
    return;
  }
  videoAvailable_ = false;
  Emit(&Listener::onVideoAvailabilityChanged, false);
  std::weak_ptr<int> alive = alive_;
  AdOverlay::Options o;
  o.network = "network 1";
  o.rewarded = true;
  o.seconds = settings.videoSeconds;
  o.autoClose = settings.autoClose;
  o.onStarted = [this, alive] {
    if (alive.expired()) return;
    Emit(&Listener::onVideoOpened);
    Emit(&Listener::onVideoStarted);
  };
  o.onCompleted = [this, alive] {
    if (alive.expired()) return;
    Emit(&Listener::onVideoEnded);
    Emit(&Listener::onVideoRewarded);
  };
  o.onClosed = [this, alive](bool) {
    if (alive.expired()) return;
    Emit(&Listener::onVideoClosed);
    // The next load starts at closing, so no video is available while one is playing.
    LoadVideo();
  };
  AdOverlay::Open(engine_, std::move(o));
}

void SimAdNetwork1::ValidateIntegration() {
  engine::Log("Network 1 integration: app key " + std::string(appKey_.empty() ? "missing" : "set") +
              ", fill rate " + std::to_string(settings.fillRate));
}

void SimAdNetwork1::Pump() {
  timers_.RunDue();
  events_.Pump();
}

}  // namespace platform
