/*
 * Plays a fixed script of game pages through the real advertisement classes, in an engine of its
 * own with three simulated networks. The pages are handed to the AdManager, frames of 1/60 s move
 * the clock on, and the networks answer through queued events. Log lines and page headings land in
 * one event list stamped with engine time, which becomes the timeline in text or JSON. Services go
 * in before the objects are activated, and the log sink must come out before the list and the
 * engine it refers to are gone.
 */
#include "tools/config_simulation.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <ostream>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/store.h"
#include "game/core/game_enums.h"
#include "game/notifications/notification_controller.h"
#include "game/promotion/ad_controller.h"
#include "game/promotion/ad_manager.h"
#include "game/promotion/callbacks_controller.h"
#include "game/promotion/xml_reader.h"
#include "platform/ad_services.h"
#include "platform/ad_network1.h"
#include "platform/ad_network2.h"
#include "platform/ad_network3.h"
#include "platform/push_client.h"
#include "platform/service_slots.h"
#include "platform/web_client.h"
#include "platform/xml_document.h"

namespace tools {
namespace {

using Json = nlohmann::ordered_json;
using game::AdManager;

// Networks that always have an advertisement and whose viewer always watches it to the end; every
// event arrives at the network's next pump, as a real network's would.
class Net1 : public platform::AdNetwork1 {
 public:
  void Init(const std::string&, Unit) override {}
  void ShouldTrackNetworkState(bool) override {}
  void OnApplicationPause(bool) override {}
  // The flag is set at once but the event is queued, so a caller that polls IsInterstitialReady
  // sees the advertisement before the listener is told.
  void LoadInterstitial() override {
    ++loadInterstitialCalls;
    ready_ = true;
    Emit(&Listener::onInterstitialReady);
  }
  bool IsInterstitialReady() override { return ready_; }
  void ShowInterstitial() override {
    ++showInterstitialCalls;
    // A shown advertisement is used up: it takes another LoadInterstitial before this network
    // reports ready again.
    ready_ = false;
    for (auto e : {&Listener::onInterstitialOpened, &Listener::onInterstitialShowSucceeded,
                   &Listener::onInterstitialClosed})
      Emit(e);
  }
  bool IsRewardedVideoAvailable() override { return true; }
  void ShowRewardedVideo() override {
    for (auto e : {&Listener::onVideoOpened, &Listener::onVideoStarted, &Listener::onVideoEnded,
                   &Listener::onVideoRewarded, &Listener::onVideoClosed})
      Emit(e);
  }
  void ValidateIntegration() override {}
  // Simulate reads these counters after the session for its totals.
  int loadInterstitialCalls = 0, showInterstitialCalls = 0;

 private:
  bool ready_ = false;
};

class Net2 : public platform::AdNetwork2 {
 public:
  using Events = platform::EventQueue;
  // Sharing from this lets queued events hold a weak pointer to the object instead of a bare one.
  class Interstitial : public platform::Net2Interstitial, public std::enable_shared_from_this<Interstitial> {
   public:
    Interstitial(Events& events, std::string unit) : events_(events) { unitId_ = std::move(unit); }
    void LoadAd(const platform::Net2AdRequest&) override {
      ++loadCalls;
      std::weak_ptr<Interstitial> self = shared_from_this();
      // The flag is posted ahead of onLoaded, so that a listener which checks IsLoaded in its
      // callback, with events run in posting order, finds it true. A destroyed object stays
      // unloaded even if its load was already queued.
      events_.Post([self] {
        if (auto s = self.lock(); s && !s->destroyed_) s->loaded_ = true;
      });
      Send(&Listener::onLoaded);
    }
    bool IsLoaded() override { return loaded_ && !destroyed_; }
    void Show() override {
      ++showCalls;
      loaded_ = false;
      Send(&Listener::onOpening);
      Send(&Listener::onClosed);
    }
    void Destroy() override { destroyed_ = true; }
    int loadCalls = 0, showCalls = 0;

   private:
    // Takes a pointer to the listener's member, not the function held in it. The function is
    // looked up when the event runs, so a handler set after posting is still called, and an empty
    // one is skipped.
    void Send(std::function<void()> Listener::*field) {
      std::weak_ptr<Interstitial> self = shared_from_this();
      events_.Post([self, field] {
        auto s = self.lock();
        if (s && !s->destroyed_ && s->listener.*field) (s->listener.*field)();
      });
    }
    Events& events_;
    bool loaded_ = false, destroyed_ = false;
  };

  // The one video object is a member of the network and is never replaced, so its queued events
  // capture `this` directly, unlike those of the interstitials, which are created on request.
  class Video : public platform::Net2RewardVideo {
   public:
    explicit Video(Events& events) : events_(events) {}
    void LoadAd(const platform::Net2AdRequest&, const std::string&) override {
      events_.Post([this] { loaded_ = true; });
      Send(&Listener::onLoaded);
    }
    bool IsLoaded() override { return loaded_; }
    void Show() override {
      loaded_ = false;
      for (auto e : {&Listener::onOpening, &Listener::onStarted, &Listener::onRewarded, &Listener::onClosed}) Send(e);
    }

   private:
    void Send(std::function<void()> Listener::*field) {
      events_.Post([this, field] {
        if (listener.*field) (listener.*field)();
      });
    }
    Events& events_;
    bool loaded_ = false;
  };

  void Initialize(const std::string&) override {}
  std::shared_ptr<platform::Net2Interstitial> CreateInterstitial(const std::string& unitId) override {
    auto i = std::make_shared<Interstitial>(events(), unitId);
    // The extra reference keeps each object alive after the game lets go of it, so its counters
    // can still be summed at the end of the session.
    interstitials.push_back(i);
    return i;
  }
  platform::Net2RewardVideo& RewardVideo() override { return video_; }
  std::vector<std::shared_ptr<Interstitial>> interstitials;  // every object created, in order

 private:
  // The queue comes from the base class, which is built before the members, so events() can be
  // used in this initializer.
  Video video_{events()};
};

class Net3 : public platform::AdNetwork3 {
 public:
  bool isSupported() override { return true; }
  void Initialize(const std::string&) override {}
  bool IsReady(const std::string&) override { return true; }
  void Show(const std::string& placementId, ResultCallback onResult) override {
    shownPlacements.push_back(placementId);
    // The callback is moved into the queued event because it must outlive this call; an empty one
    // is allowed.
    events_.Post([cb = std::move(onResult)] {
      if (cb) cb(ShowResult::Finished);
    });
  }
  std::vector<std::string> shownPlacements;
};

// A line of the timeline. The time is the engine's, in seconds; the output subtracts the start of
// the session from it.
struct Event {
  double t;
  std::string what;
};

// Lines of the orchestrator and the network layer worth a publisher's eye.
bool Interesting(const std::string& line) {
  // Some words lack their first letter so that one entry matches both spellings: "nterstitial"
  // finds "Interstitial" and "interstitial".
  static const char* const keep[] = {"RunActions", "RequestAd", "ShowAd", "Ads Not Activated", "addelay",
                                     "nterstitial", "ideo", "ratepopup", "Rate", "Share", "pop", "Net"};
  for (auto* k : keep)
    if (line.find(k) != std::string::npos) return true;
  return false;
}

}  // namespace

// Returns 2 when the text is not XML or has another root, 1 when the reader stopped part-way and 0
// otherwise. A document read only in part is still played, with the values the game would then
// hold.
int Simulate(const std::string& text, const std::string& source, int firstLevel, int lastLevel, bool json,
             std::ostream& out, std::ostream& err) {
  // This parse only serves to refuse a wrong document early; the reader is given the raw text
  // later and works from that.
  platform::XmlDocument doc;
  if (!doc.Parse(text)) {
    err << "truckgame-config: " << source << " is not XML: " << doc.error() << "\n";
    return 2;
  }
  if (doc.Root().name() != "GameData") {
    err << "truckgame-config: simulate needs the common document (root \"GameData\"), not \"" << doc.Root().name()
        << "\"\n";
    return 2;
  }

  std::vector<Event> events;
  engine::Engine e;
  // The sink refers to the local list and engine, so it has to be removed before this function
  // returns.
  int sink = engine::AddLogSink([&](engine::LogLevel, const std::string& line) {
    if (Interesting(line)) events.push_back({e.time().time, line});
  });
  // An in-memory store starts empty and leaves no file, so no run depends on the one before it.
  e.SetStore(engine::Store::Open(":memory:"));
  e.store().SetString(game::keys::kIsGotWelcomeGift, "true");
  // Fixes the reported connection, so the session does not vary with the network of the machine it
  // runs on.
  e.app().SetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
  // The concrete types are kept here, next to the references the engine gets, because the counters
  // are not part of the platform interfaces.
  auto net1 = std::make_shared<Net1>();
  auto net2 = std::make_shared<Net2>();
  auto net3 = std::make_shared<Net3>();
  platform::InstallAdServices(e, {net1, net2, net3, nullptr});
  platform::InstallWebClient(e, platform::MakeCurlWebClient({.offline = true}));  // nothing is fetched
  platform::InstallPushClient(e, platform::MakeLocalPushClient(e));

  auto* root = e.CreateObject("AdManager");
  // Held inactive while the components are added and their fields filled; activation then finds
  // the whole set in place.
  root->SetActive(false);
  auto* ad = root->AddComponent<AdManager>();
  ad->IsMenuLoaded = true;  // the session starts on the menu
  auto* ac = root->AddComponent<game::AdController>();
  ac->net1 = net1;
  ac->net2 = net2;
  ac->net3 = net3;
  ac->Net1AppKey = "sim";
  ac->Net2InterstitialUnitId = "sim-interstitial";
  ac->Net2RewardUnitId = "sim-rewarded";
  ac->Net3GameId = "sim";
  root->AddComponent<game::CallbacksController>();
  root->AddComponent<game::NotificationController>();
  auto* reader = root->AddComponent<game::XMLReader>();
  root->SetActive(true);
  // One frame lets the objects start up. The lines they log are then dropped and the start time is
  // taken, so the timeline begins with the document.
  e.Frame(1.0 / 60);
  events.clear();
  double t0 = e.time().time;
  reader->TakeCommonText(text);
  // A copy, so the result stays as it was at reading time whatever the session does afterwards.
  auto report = reader->commonReport;

  auto run = [&](double seconds) {
    // Rounds to the nearest whole frame: 4 s is 4 * 60 + 0.5 = 240.5, cut to 240 frames.
    for (int i = 0, n = int(seconds * 60 + 0.5); i < n; ++i) e.Frame(1.0 / 60);
  };
  auto page = [&](game::PageType p, int level, int score, const std::string& note) {
    // The heading goes in before RunActions, so the lines that the call logs at the same instant
    // appear below it.
    events.push_back({e.time().time, "== " + note});
    ad->RunActions(p, level, score);
  };
  using P = game::PageType;
  page(P::Menu, 1, 0, "main menu");
  run(4);
  for (int level = firstLevel; level <= lastLevel; ++level) {
    page(P::LvlSelection, 1, 0, "level selection");
    run(5);
    page(P::Upgrade, 1, 0, "garage");
    run(6);
    page(P::InGame, 1, 0, "level " + std::to_string(level) + " starts");
    run(60);
    // The score is made up from the level: level 3 reports 1300.
    page(P::LC, level, 1000 + 100 * level, "level " + std::to_string(level) + " complete");
    // Read straight after the page is reported, before the frames that follow can change it.
    bool popUp = ad->isPopUpOpened;
    run(8);
    if (popUp) events.push_back({e.time().time, "   (the rate or share pop-up was offered)"});
  }
  page(P::LvlSelection, 1, 0, "level selection");
  run(5);
  page(P::Upgrade, 1, 0, "garage");
  run(6);
  page(P::InGame, 1, 0, "level " + std::to_string(lastLevel) + " starts again");
  run(40);
  page(P::PreLF, lastLevel, 0, "the countdown runs out: continue offer");
  run(6);
  // The fail page is reported twice, 2 s apart, once when the offer runs out and once for the page
  // itself, so the timeline shows how the pause between interstitials treats the second report.
  page(P::LF, lastLevel, 0, "continue offer runs out");
  run(2);
  page(P::LF, lastLevel, 0, "level fail page");
  run(8);
  engine::RemoveLogSink(sink);

  int shown1 = net1->showInterstitialCalls, shown3 = int(net3->shownPlacements.size()), shown2 = 0, loads2 = 0;
  // Network 2 creates a separate object for each request, so its totals are sums over all the
  // objects made.
  for (auto& i : net2->interstitials) {
    shown2 += i->showCalls;
    loads2 += i->loadCalls;
  }
  if (json) {
    Json j;
    j["source"] = source;
    j["complete"] = report.complete;
    if (!report.complete) j["stop"] = report.stopReason;
    Json tl = Json::array();
    for (auto& ev : events) tl.push_back({{"t", ev.t - t0}, {"event", ev.what}});
    j["timeline"] = tl;
    j["interstitialsShown"] = {{"1", shown1}, {"2", shown2}, {"3", shown3}};
    j["network1InterstitialLoads"] = net1->loadInterstitialCalls;
    j["network2InterstitialLoads"] = loads2;
    out << j.dump(2) << "\n";
  } else {
    out << source << ": a session of levels " << firstLevel << " to " << lastLevel << " on the game clock\n";
    if (!report.complete) out << "(the document's reading stops: " << report.stopReason << ")\n";
    for (auto& ev : events) {
      char buf[32];
      // The fixed width lines up the times: 4 s after the start prints as "[    4.00 s] ".
      std::snprintf(buf, sizeof buf, "[%8.2f s] ", ev.t - t0);
      out << buf << ev.what << "\n";
    }
    out << "\nInterstitials shown: network 1 " << shown1 << ", network 2 " << shown2 << ", network 3 " << shown3 << "\n";
    out << "Interstitials preloaded: network 1 " << net1->loadInterstitialCalls << ", network 2 " << loads2 << "\n";
  }
  return report.complete ? 0 : 1;
}

}  // namespace tools
