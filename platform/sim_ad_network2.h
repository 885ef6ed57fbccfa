#pragma once
// Our own network 2 client: interstitial objects and the shared rewarded video fill by the settings'
// rate after their latency and show as full-screen overlays.
#include <memory>

#include "platform/ad_network2.h"
#include "platform/sim_ad_settings.h"

namespace platform {

class SimAdNetwork2 : public AdNetwork2 {
 public:
  SimAdNetwork2(engine::Engine& engine, SimAdSettings settings = {});
  void Initialize(const std::string& appId) override { initialized_ = true; }
  std::shared_ptr<Net2Interstitial> CreateInterstitial(const std::string& unitId) override;
  Net2RewardVideo& RewardVideo() override;
  void Pump() override;

  SimAdSettings settings;
  engine::Engine& engine() { return engine_; }
  SimTimers& timers() { return timers_; }
  const std::shared_ptr<int>& alive() const { return alive_; }

 private:
  engine::Engine& engine_;
  SimTimers timers_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  std::unique_ptr<Net2RewardVideo> video_;
  bool initialized_ = false;
};

}  // namespace platform
