/*
 * Simulates a network holding one filled ad for all placements. Initialize starts the filling,
 * which repeats until an ad is ready; Show spends that ad and, once its overlay closes, posts the
 * result and fills again.
 */
#include "platform/sim_ad_network3.h"

#include "engine/random.h"
#include "platform/ad_overlay.h"

namespace platform {

SimAdNetwork3::SimAdNetwork3(engine::Engine& engine, SimAdSettings s) : settings(s), engine_(engine), timers_(engine) {}

void SimAdNetwork3::Initialize(const std::string& gameId) {
  if (initialized_) return;
  initialized_ = true;
  Fill();
}

void SimAdNetwork3::Fill() {
  if (filling_ || ready_) return;
  filling_ = true;
  timers_.After(settings.loadLatency, [this] {
    filling_ = false;
    if (engine::Random::Value() < settings.fillRate)
      ready_ = true;
    else
      Fill();
  });
}

void SimAdNetwork3::Show(const std::string& placementId, ResultCallback onResult) {
  if (!initialized_ || !ready_ || settings.showsFail) {
    // The failure is queued, not called from inside Show. With showsFail set, a ready ad stays
    // ready.
    events_.Post([onResult] {
      if (onResult) onResult(ShowResult::Failed);
    });
    return;
  }
  ready_ = false;
  const bool rewarded = placementId == rewardedPlacement;
  std::weak_ptr<int> alive = alive_;
  AdOverlay::Options o;
  o.network = "network 3";
  o.rewarded = rewarded;
  o.seconds = rewarded ? settings.videoSeconds : settings.interstitialSeconds;
  o.autoClose = settings.autoClose;
  o.onClosed = [this, alive, onResult, rewarded](bool completed) {
    if (alive.expired()) return;
    // Only a rewarded placement can be skipped: closed early it gives Skipped, while another
    // placement gives Finished even then.
    const ShowResult r = (!rewarded || completed) ? ShowResult::Finished : ShowResult::Skipped;
    events_.Post([onResult, r] {
      if (onResult) onResult(r);
    });
    Fill();
  };
  AdOverlay::Open(engine_, std::move(o));
}

void SimAdNetwork3::Pump() {
  timers_.RunDue();
  events_.Pump();
}

}  // namespace platform
