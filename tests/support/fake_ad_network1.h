#pragma once
// Scriptable network 1 for tests: readiness is set directly, calls are counted, and every event is sent
// by the test (or queued by a show from the scripts below); all arrive at the next Pump.
#include <string>
#include <vector>

#include "platform/ad_network1.h"

namespace platform {

class FakeAdNetwork1 : public AdNetwork1 {
 public:
  using AdNetwork1::Emit;  // tests send any event: net1.Emit(&AdNetwork1::Listener::onVideoClosed)
  using Event = std::function<void()> Listener::*;

  void Init(const std::string& appKey, Unit unit) override { inits.emplace_back(appKey, unit); }
  void ShouldTrackNetworkState(bool track) override { trackingNetworkState = track; }
  void OnApplicationPause(bool p) override { paused = p; }
  void LoadInterstitial() override { ++loadInterstitialCalls; }
  bool IsInterstitialReady() override { return interstitialReady; }
  void ShowInterstitial() override {
    ++showInterstitialCalls;
    interstitialReady = false;
    for (auto e : interstitialScript) Emit(e);
  }
  bool IsRewardedVideoAvailable() override { return videoAvailable; }
  void ShowRewardedVideo() override {
    ++showVideoCalls;
    for (auto e : videoScript) Emit(e);
  }
  void ValidateIntegration() override { ++validateCalls; }
  size_t pending() const { return events_.size(); }

  bool interstitialReady = false;
  bool videoAvailable = false;
  // Events queued, in order, when an ad is shown.
  std::vector<Event> interstitialScript;
  std::vector<Event> videoScript;

  std::vector<std::pair<std::string, Unit>> inits;
  bool trackingNetworkState = false;
  bool paused = false;
  int loadInterstitialCalls = 0, showInterstitialCalls = 0, showVideoCalls = 0, validateCalls = 0;
};

}  // namespace platform
