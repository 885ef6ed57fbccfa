#pragma once
// Scriptable network 2 for tests: loads answer at the next Pump by the fill switches (or stay pending
// when answerLoads is off), calls are counted, and tests send any video event themselves.
#include <memory>
#include <string>
#include <vector>

#include "platform/ad_network2.h"

namespace platform {

class FakeAdNetwork2 : public AdNetwork2 {
 public:
  class Interstitial : public Net2Interstitial, public std::enable_shared_from_this<Interstitial> {
   public:
    Interstitial(FakeAdNetwork2& net, std::string unit) : net_(net) { unitId_ = std::move(unit); }
    void LoadAd(const Net2AdRequest&) override;
    bool IsLoaded() override { return loaded && !destroyed; }
    void Show() override;
    void Destroy() override { destroyed = true; }
    // Sends an event to this object at the next Pump (dropped if it is destroyed by then).
    void Send(std::function<void()> Listener::*field);
    void SendFailed(const std::string& msg);
    bool loaded = false, destroyed = false;
    int loadCalls = 0, showCalls = 0;

   private:
    FakeAdNetwork2& net_;
  };

  class Video : public Net2RewardVideo {
   public:
    explicit Video(FakeAdNetwork2& net) : net_(net) {}
    void LoadAd(const Net2AdRequest&, const std::string& unitId) override;
    bool IsLoaded() override { return loaded; }
    void Show() override;
    void Send(std::function<void()> Listener::*field);
    void SendFailed(const std::string& msg);
    bool loaded = false;
    int loadCalls = 0, showCalls = 0;
    std::string lastUnitId;

   private:
    FakeAdNetwork2& net_;
  };

  FakeAdNetwork2() : video(*this) {}
  void Initialize(const std::string& appId) override { initializedWith = appId; }
  std::shared_ptr<Net2Interstitial> CreateInterstitial(const std::string& unitId) override;
  Net2RewardVideo& RewardVideo() override { return video; }

  bool answerLoads = true;        // loads answer at the next Pump
  bool interstitialFill = true;   // ... loaded, or failed with "No fill"
  bool videoFill = true;
  std::vector<std::function<void()> Net2RewardVideo::Listener::*> videoScript;  // queued on Show

  std::string initializedWith;
  std::vector<std::shared_ptr<Interstitial>> interstitials;  // every object created, in order
  Video video;
};

}  // namespace platform
