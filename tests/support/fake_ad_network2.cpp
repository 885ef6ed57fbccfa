/*
 * Turns ad loads and test-sent events into closures on the network's event queue, so a listener
 * hears nothing during the call itself. Interstitial closures hold weak references and recheck the
 * destroyed flag on delivery; the one video is a member of the network, so its closures capture it
 * directly.
 */
#include "support/fake_ad_network2.h"

namespace platform {

std::shared_ptr<Net2Interstitial> FakeAdNetwork2::CreateInterstitial(const std::string& unitId) {
  auto i = std::make_shared<Interstitial>(*this, unitId);
  interstitials.push_back(i);
  return i;
}

void FakeAdNetwork2::Interstitial::LoadAd(const Net2AdRequest&) {
  ++loadCalls;
  if (!net_.answerLoads) return;
  if (net_.interstitialFill) {
    std::weak_ptr<Interstitial> self = shared_from_this();
    // Posted ahead of onLoaded, so that a listener called in posting order finds IsLoaded already
    // true.
    net_.events().Post([self] {
      if (auto s = self.lock(); s && !s->destroyed) s->loaded = true;
    });
    Send(&Listener::onLoaded);
  } else {
    SendFailed("No fill");
  }
}

void FakeAdNetwork2::Interstitial::Show() {
  ++showCalls;
  loaded = false;
}

void FakeAdNetwork2::Interstitial::Send(std::function<void()> Listener::*field) {
  std::weak_ptr<Interstitial> self = shared_from_this();
  net_.events().Post([self, field] {
    auto s = self.lock();
    // The handler is looked up on delivery, not when Send is called: one assigned in between is
    // the one that runs, and an empty one is skipped.
    if (s && !s->destroyed && s->listener.*field) (s->listener.*field)();
  });
}

void FakeAdNetwork2::Interstitial::SendFailed(const std::string& msg) {
  std::weak_ptr<Interstitial> self = shared_from_this();
  net_.events().Post([self, msg] {
    auto s = self.lock();
    if (s && !s->destroyed && s->listener.onFailedToLoad) s->listener.onFailedToLoad(msg);
  });
}

void FakeAdNetwork2::Video::LoadAd(const Net2AdRequest&, const std::string& unitId) {
  ++loadCalls;
  lastUnitId = unitId;
  if (!net_.answerLoads) return;
  if (net_.videoFill) {
    net_.events().Post([this] { loaded = true; });
    Send(&Listener::onLoaded);
  } else {
    SendFailed("No fill");
  }
}

void FakeAdNetwork2::Video::Show() {
  ++showCalls;
  loaded = false;
  // The script's events are queued after loaded is cleared, so another load is needed before
  // IsLoaded is true again.
  for (auto e : net_.videoScript) Send(e);
}

void FakeAdNetwork2::Video::Send(std::function<void()> Listener::*field) {
  net_.events().Post([this, field] {
    if (listener.*field) (listener.*field)();
  });
}

void FakeAdNetwork2::Video::SendFailed(const std::string& msg) {
  net_.events().Post([this, msg] {
    if (listener.onFailedToLoad) listener.onFailedToLoad(msg);
  });
}

}  // namespace platform
