#pragma once
// Advertisement network 1: interstitials loaded on request with a ready test; rewarded videos that load
// by themselves and report their availability. Events are delivered only by Pump.
#include <functional>
#include <string>

#include "platform/event_queue.h"

namespace platform {

class AdNetwork1 {
 public:
  enum class Unit { RewardedVideo, Interstitial };
  struct Listener {
    // interstitial
    std::function<void()> onInterstitialReady;
    std::function<void(const std::string&)> onInterstitialLoadFailed;
    std::function<void()> onInterstitialShowSucceeded;
    std::function<void(const std::string&)> onInterstitialShowFailed;
    std::function<void()> onInterstitialClicked;
    std::function<void()> onInterstitialOpened;
    std::function<void()> onInterstitialClosed;
    // rewarded video
    std::function<void()> onVideoOpened;
    std::function<void()> onVideoClosed;
    std::function<void(bool)> onVideoAvailabilityChanged;
    std::function<void()> onVideoStarted;
    std::function<void()> onVideoEnded;
    std::function<void()> onVideoRewarded;
    std::function<void(const std::string&)> onVideoShowFailed;
  };

  virtual ~AdNetwork1() = default;
  // Handlers for every event; replaces the previous set.
  void SetListener(Listener l) { listener_ = std::move(l); }
  // Starts the unit with the app key.
  virtual void Init(const std::string& appKey, Unit unit) = 0;
  virtual void ShouldTrackNetworkState(bool track) = 0;
  virtual void OnApplicationPause(bool paused) = 0;
  // Starts loading an interstitial; ready or load-failed follows.
  virtual void LoadInterstitial() = 0;
  virtual bool IsInterstitialReady() = 0;
  // Shows the loaded interstitial; opened/show-succeeded ... closed follow (show-failed if none).
  virtual void ShowInterstitial() = 0;
  virtual bool IsRewardedVideoAvailable() = 0;
  // Shows the available video; opened, started, ended, rewarded, closed follow as the player watches.
  virtual void ShowRewardedVideo() = 0;
  // Logs the integration check (diagnostic only).
  virtual void ValidateIntegration() = 0;
  // Delivers the queued events (main loop, once per frame).
  virtual void Pump() { events_.Pump(); }

 protected:
  // Queues a call of one listener field, made at delivery time if it is set then.
  template <class F, class... A>
  void Emit(F Listener::*field, A... args) {
    events_.Post([this, field, args...] {
      if (listener_.*field) (listener_.*field)(args...);
    });
  }
  Listener listener_;
  EventQueue events_;
};

}  // namespace platform
