// Desktop delivery of push reminders: kept in the store, shown as a banner once due at a later start.
#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "platform/push_client.h"

namespace platform {

std::string InstallPlayerId(engine::Engine& engine);

namespace {

using Json = nlohmann::ordered_json;

class LocalPushClient : public PushClientBase {
 public:
  LocalPushClient(engine::Engine& engine, std::function<SystemClock::time_point()> clock)
      : engine_(engine), clock_(clock ? std::move(clock) : [] { return SystemClock::now(); }) {}

  void EndInit() override {
    PushClientBase::EndInit();
    Later([this] { DeliverDue(); });
  }

  // The desktop stands for the phone's system tray, which shows a due reminder whether or not the
  // game reaches its configuration: every start shows what came due while it was away.
  void Poll() override {
    if (!deliveredAtStart_) {
      deliveredAtStart_ = true;
      DeliverDue();
    }
    PushClientBase::Poll();
  }

  PushState GetPermissionSubscriptionState() override { return {true, started_, InstallPlayerId(engine_)}; }

  void IdsAvailable(std::function<void(const PushIds&)> done) override {
    PushIds ids{InstallPlayerId(engine_), "local-device"};
    Later([done = std::move(done), ids] { done(ids); });
  }

  void PostNotification(const std::string& json, std::function<void(const std::string&)> success,
                        std::function<void(const std::string&)> failure) override {
    auto req = Json::parse(json, nullptr, false);
    std::optional<WallTime> due;
    if (req.is_object() && req.contains("send_after") && req["send_after"].is_string())
      due = ParseFull(req["send_after"].get<std::string>());
    if (!due) {
      Later([failure = std::move(failure)] {
        if (failure) failure("request without a readable send_after");
      });
      return;
    }
    Json pending = Pending();
    pending.push_back(req);
    engine_.store().SetString(kLocalPushPendingKey, pending.dump());
    Later([success = std::move(success)] {
      if (success) success("{\"recipients\":1}");
    });
  }

  void ClearNotifications() override { HideBanner(); }

  ~LocalPushClient() override = default;

 private:
  Json Pending() {
    auto list = Json::parse(engine_.store().GetString(kLocalPushPendingKey, "[]"), nullptr, false);
    if (!list.is_array()) {
      engine::LogWarning("Local notifications: unreadable pending list dropped");
      return Json::array();
    }
    return list;
  }

  // Takes every due notification out of the store; the latest due one shows as the banner.
  void DeliverDue() {
    Json pending = Pending(), keep = Json::array();
    WallTime now = UtcWallTime(clock_());
    std::optional<Json> show;
    for (auto& n : pending) {
      std::optional<WallTime> due;
      if (n.is_object() && n.contains("send_after") && n["send_after"].is_string())
        due = ParseFull(n["send_after"].get<std::string>());
      if (!due) continue;  // unreadable entries are dropped
      if (due->seconds <= now.seconds)
        show = n;
      else
        keep.push_back(n);
    }
    engine_.store().SetString(kLocalPushPendingKey, keep.dump());
    if (show) ShowBanner(FromRequest(show->dump()));
  }

  void ShowBanner(const PushNotification& n) {
    HideBanner();
    auto* root = engine_.CreateObject("PushBanner");
    root->DontDestroyOnLoad();
    root->AddComponent<engine::Canvas>()->sortOrder = 900;
    auto* panel = engine_.CreateObject("Panel", root);
    panel->SetLocalPosition({0, 440, 0});
    auto* bg = panel->AddComponent<engine::Image>();
    bg->size = {1200, 150};
    bg->color = {0.1f, 0.12f, 0.16f, 0.95f};
    auto* body = engine_.CreateObject("Body", panel)->AddComponent<engine::Text>();
    // The text keeps clear of the Open button (x 320..520) and the close button in the corner.
    body->size = {860, 120};
    body->fontSize = 36;
    body->align = engine::TextAlign::Left;
    body->gameObject()->SetLocalPosition({-150, 0, 0});
    body->text = n.body;
    auto* open = engine_.CreateObject("OpenBtn", panel);
    open->SetLocalPosition({420, 0, 0});
    auto* openBtn = open->AddComponent<engine::Button>();
    openBtn->size = {200, 100};
    openBtn->Bind("PushBanner.Open", [this, n] {
      HideBanner();
      Open(n);  // held for the game's handler when it has none yet
    });
    auto* openLabel = engine_.CreateObject("Label", open)->AddComponent<engine::Text>();
    openLabel->text = "Open";
    openLabel->size = {200, 100};
    auto* close = engine_.CreateObject("CloseBtn", panel);
    close->SetLocalPosition({560, 40, 0});  // inside the panel's corner
    auto* closeBtn = close->AddComponent<engine::Button>();
    closeBtn->size = {60, 60};
    closeBtn->Bind("PushBanner.Close", [this] { HideBanner(); });
    auto* x = engine_.CreateObject("Label", close)->AddComponent<engine::Text>();
    x->text = "X";
    x->size = {60, 60};
    banner_ = root;
    engine::Log("Notification shown: " + engine::Escaped(n.body));
  }

  void HideBanner() {
    if (banner_ && !banner_->destroyed()) engine_.Destroy(banner_);
    banner_ = nullptr;
  }

  engine::Engine& engine_;
  std::function<SystemClock::time_point()> clock_;
  engine::GameObject* banner_ = nullptr;
  bool deliveredAtStart_ = false;
};

}  // namespace

std::shared_ptr<PushClientBase> MakeLocalPushClient(engine::Engine& engine,
                                                    std::function<SystemClock::time_point()> clock) {
  return std::make_shared<LocalPushClient>(engine, std::move(clock));
}

}  // namespace platform
