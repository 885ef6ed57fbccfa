/*
 * Holds the ad state in flags: a loading flag bars a second request, and a ready or available flag
 * allows one show. The owner has to keep calling Pump, which drives both the load timers and the
 * events.
 */
#pragma once
// Our own network 1 client: fills by the settings' rate after their latency and shows its ads as
// full-screen overlays.
#include <memory>

#include "platform/ad_network1.h"
#include "platform/sim_ad_settings.h"

namespace platform {

class SimAdNetwork1 : public AdNetwork1 {
 public:
  SimAdNetwork1(engine::Engine& engine, SimAdSettings settings = {});
  void Init(const std::string& appKey, Unit unit) override;
  void ShouldTrackNetworkState(bool track) override {}
  void OnApplicationPause(bool paused) override { paused_ = paused; }
  void LoadInterstitial() override;
  bool IsInterstitialReady() override { return interstitialReady_; }
  void ShowInterstitial() override;
  bool IsRewardedVideoAvailable() override { return videoAvailable_; }
  void ShowRewardedVideo() override;
  void ValidateIntegration() override;
  void Pump() override;

  SimAdSettings settings;

 private:
  void LoadVideo();
  engine::Engine& engine_;
  SimTimers timers_;
  // The number is never used; overlay callbacks hold weak pointers to it to learn whether this
  // object still exists.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  std::string appKey_;
  bool interstitialReady_ = false, interstitialLoading_ = false;
  bool videoAvailable_ = false, videoLoading_ = false, videoStarted_ = false;
  bool paused_ = false;
};

}  // namespace platform
