/*
 * Simulates a network with separate interstitial objects and one shared rewarded video. Both go
 * through the same cycle: LoadAd sets a timer on the network, the timer draws against the fill
 * rate, and Show spends the loaded ad on an AdOverlay. Listener events are posted to the network's
 * queue rather than called on the spot, and Pump runs the timers and then that queue.
 */
#include "platform/sim_ad_network2.h"

#include "engine/random.h"
#include "platform/ad_overlay.h"

namespace platform {
namespace {

// Owned by whoever asked for it, so it can vanish while a timer, an overlay or a queued event
// still refers to it; each of these holds a weak pointer for that reason. It must live in a
// shared_ptr, as CreateInterstitial makes it, for shared_from_this to work. After Destroy it
// neither loads, shows nor sends.
class SimInterstitial : public Net2Interstitial, public std::enable_shared_from_this<SimInterstitial> {
 public:
  SimInterstitial(SimAdNetwork2& net, std::string unit) : net_(net) { unitId_ = std::move(unit); }
  void LoadAd(const Net2AdRequest&) override {
    if (loading_ || loaded_ || destroyed_) return;
    loading_ = true;
    std::weak_ptr<SimInterstitial> self = shared_from_this();
    net_.timers().After(net_.settings.loadLatency, [this, self] {
      if (self.expired() || destroyed_) return;
      loading_ = false;
      if (engine::Random::Value() < net_.settings.fillRate) {
        loaded_ = true;
        Send(&Listener::onLoaded);
      } else {
        Send(&Listener::onFailedToLoad, std::string("No fill"));
      }
    });
  }
  bool IsLoaded() override { return loaded_ && !destroyed_; }
  void Show() override {
    if (!IsLoaded()) return;
    loaded_ = false;
    if (net_.settings.showsFail) {  // the network has no show-failed event: it closes at once
      Send(&Listener::onClosed);
      return;
    }
    std::weak_ptr<SimInterstitial> self = shared_from_this();
    // Two guards are needed: self for this object and alive for the network whose queue Send uses,
    // because a caller's shared pointer can keep the interstitial longer than the network.
    std::weak_ptr<int> alive = net_.alive();
    AdOverlay::Options o;
    o.network = "network 2";
    o.seconds = net_.settings.interstitialSeconds;
    o.autoClose = net_.settings.autoClose;
    o.onStarted = [this, self, alive] {
      if (!self.expired() && !alive.expired()) Send(&Listener::onOpening);
    };
    o.onClosed = [this, self, alive](bool) {
      if (!self.expired() && !alive.expired()) Send(&Listener::onClosed);
    };
    AdOverlay::Open(net_.engine(), std::move(o));
  }
  void Destroy() override { destroyed_ = true; }

 private:
  template <class F, class... A>
  void Send(F Listener::*field, A... args) {
    std::weak_ptr<SimInterstitial> self = shared_from_this();
    net_.events().Post([self, field, args...] {
      // Tested at delivery, so a Destroy after posting still silences the event. Holding s also
      // keeps the object alive while its listener runs.
      auto s = self.lock();
      if (s && !s->destroyed_ && s->listener.*field) (s->listener.*field)(args...);
    });
  }
  SimAdNetwork2& net_;
  bool loading_ = false, loaded_ = false, destroyed_ = false;
};

// Belongs to the network and lives as long as it does, so the network's alive token is enough to
// guard this.
class SimRewardVideo : public Net2RewardVideo {
 public:
  explicit SimRewardVideo(SimAdNetwork2& net) : net_(net) {}
  void LoadAd(const Net2AdRequest&, const std::string& unitId) override {
    if (loading_ || loaded_) return;
    loading_ = true;
    std::weak_ptr<int> alive = net_.alive();
    net_.timers().After(net_.settings.loadLatency, [this, alive] {
      if (alive.expired()) return;
      loading_ = false;
      if (engine::Random::Value() < net_.settings.fillRate) {
        loaded_ = true;
        Send(&Listener::onLoaded);
      } else {
        Send(&Listener::onFailedToLoad, std::string("No fill"));
      }
    });
  }
  bool IsLoaded() override { return loaded_; }
  void Show() override {
    if (!loaded_) return;
    loaded_ = false;
    if (net_.settings.showsFail) {
      Send(&Listener::onClosed);
      return;
    }
    std::weak_ptr<int> alive = net_.alive();
    AdOverlay::Options o;
    o.network = "network 2";
    o.rewarded = true;
    o.seconds = net_.settings.videoSeconds;
    o.autoClose = net_.settings.autoClose;
    o.onStarted = [this, alive] {
      if (alive.expired()) return;
      Send(&Listener::onOpening);
      Send(&Listener::onStarted);
    };
    // The reward hangs on completion alone; onClosed ignores its flag and sends the same event
    // either way.
    o.onCompleted = [this, alive] {
      if (!alive.expired()) Send(&Listener::onRewarded);
    };
    o.onClosed = [this, alive](bool) {
      if (!alive.expired()) Send(&Listener::onClosed);
    };
    AdOverlay::Open(net_.engine(), std::move(o));
  }

 private:
  template <class F, class... A>
  void Send(F Listener::*field, A... args) {
    net_.events().Post([this, field, args...] {
      if (listener.*field) (listener.*field)(args...);
    });
  }
  SimAdNetwork2& net_;
  bool loading_ = false, loaded_ = false;
};

}  // namespace

// The video receives *this while the network is still being built, which works because its
// constructor only stores the reference.
SimAdNetwork2::SimAdNetwork2(engine::Engine& engine, SimAdSettings s)
    : settings(s), engine_(engine), timers_(engine), video_(std::make_unique<SimRewardVideo>(*this)) {}

std::shared_ptr<Net2Interstitial> SimAdNetwork2::CreateInterstitial(const std::string& unitId) {
  return std::make_shared<SimInterstitial>(*this, unitId);
}

Net2RewardVideo& SimAdNetwork2::RewardVideo() { return *video_; }

void SimAdNetwork2::Pump() {
  // Timers go first, so a load result they post is already queued when the events are pumped.
  timers_.RunDue();
  events_.Pump();
}

}  // namespace platform
