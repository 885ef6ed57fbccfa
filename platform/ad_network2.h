#pragma once
// Advertisement network 2: interstitial objects created per unit id, loaded with a request, shown and
// destroyed; one shared rewarded-video object loaded with a request and a unit id. Events are delivered
// only by the network's Pump.
#include <functional>
#include <memory>
#include <string>

#include "platform/event_queue.h"

namespace platform {

// A plain ad request (no targeting options).
struct Net2AdRequest {};

class Net2Interstitial {
 public:
  struct Listener {
    std::function<void()> onLoaded;
    std::function<void(const std::string&)> onFailedToLoad;
    std::function<void()> onOpening;
    std::function<void()> onClosed;
    std::function<void()> onLeavingApplication;
  };
  virtual ~Net2Interstitial() = default;
  void SetListener(Listener l) { listener = std::move(l); }
  virtual void LoadAd(const Net2AdRequest& request) = 0;
  virtual bool IsLoaded() = 0;
  virtual void Show() = 0;
  // No event reaches the object after this.
  virtual void Destroy() = 0;
  const std::string& unitId() const { return unitId_; }

  Listener listener;

 protected:
  std::string unitId_;
};

class Net2RewardVideo {
 public:
  struct Listener {
    std::function<void()> onLoaded;
    std::function<void(const std::string&)> onFailedToLoad;
    std::function<void()> onOpening;
    std::function<void()> onStarted;
    std::function<void()> onRewarded;
    std::function<void()> onClosed;
    std::function<void()> onLeavingApplication;
  };
  virtual ~Net2RewardVideo() = default;
  void SetListener(Listener l) { listener = std::move(l); }
  virtual void LoadAd(const Net2AdRequest& request, const std::string& unitId) = 0;
  virtual bool IsLoaded() = 0;
  virtual void Show() = 0;

  Listener listener;
};

class AdNetwork2 {
 public:
  virtual ~AdNetwork2() = default;
  virtual void Initialize(const std::string& appId) = 0;
  // A new interstitial for the unit; the caller keeps it until it destroys it.
  virtual std::shared_ptr<Net2Interstitial> CreateInterstitial(const std::string& unitId) = 0;
  // The one shared rewarded-video object.
  virtual Net2RewardVideo& RewardVideo() = 0;
  // Delivers the queued events (main loop, once per frame).
  virtual void Pump() { events_.Pump(); }
  EventQueue& events() { return events_; }

 protected:
  EventQueue events_;
};

}  // namespace platform
