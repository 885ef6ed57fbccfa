#pragma once
// Our own network 3 client: ready after its latency by the settings' fill rate; a show that cannot play
// comes back failed; a rewarded placement closed early comes back skipped.
#include <memory>

#include "platform/ad_network3.h"
#include "platform/sim_ad_settings.h"

namespace platform {

class SimAdNetwork3 : public AdNetwork3 {
 public:
  SimAdNetwork3(engine::Engine& engine, SimAdSettings settings = {});
  bool isSupported() override { return supported; }
  void Initialize(const std::string& gameId) override;
  bool IsReady(const std::string& placementId) override { return initialized_ && ready_; }
  void Show(const std::string& placementId, ResultCallback onResult) override;
  void Pump() override;

  SimAdSettings settings;
  bool supported = true;
  std::string rewardedPlacement = "rewardedVideo";

 private:
  void Fill();
  engine::Engine& engine_;
  SimTimers timers_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  bool initialized_ = false, ready_ = false, filling_ = false;
};

}  // namespace platform
